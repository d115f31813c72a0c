/*
 * Shows a countdown on a button that can be pressed only inside a daily time window. TimeCheck
 * fetches the server's time and raises timerSet; the next Update uses that flag once to choose
 * between counting to the opening, counting to the end, or showing that the event is over. Each
 * countdown runs on local frame time, and when it reaches zero TimeCheck runs again, so the server
 * decides what comes next.
 */
#include "extras/DailyEventTimer.h"

#include "extras/TimeManager.h"
#include "extras/TimeText.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace paso::game {

std::string DailyEventTimer::GetRemainingTime(double x) {
    Timeformat = TimeText::Countdown(x);
    return Timeformat;
}

void DailyEventTimer::Start() {
    eventStartTime = TimeText::Seconds(StartTime);
    eventEndTime = TimeText::Seconds(EndTime);
    StartRoutine(TimeCheck());
}

paso::Routine DailyEventTimer::TimeCheck() {
    paso::Log::Info("==> Checking the time");
    if (timeLabel) timeLabel->text = "Checking the time";
    TimeManager* clock = TimeManager::sharedInstance();
    if (!clock) co_return;
    co_await clock->GetTime();
    currentTime = TimeText::Seconds(clock->_currentTime);
    // A negative value means the server's time could not be read as a time of day. Update then
    // chooses nothing and the label keeps its checking text.
    timerSet = currentTime >= 0;
    paso::Log::Info("==> Time check complete!");
}

void DailyEventTimer::SetButton(bool interactable, const std::string& text) {
    if (timerButton) timerButton->SetInteractable(interactable);
    if (timeLabel) timeLabel->text = text;
}

void DailyEventTimer::Update() {
    const float dt = time().deltaTime();
    if (timerSet) {
        // The server's time of day, moved on by the local frames since it was read.
        const std::int64_t now = currentTime;
        // Both ends belong to the window. At exactly the end time the rest is 0, so the countdown
        // below finishes in this same frame and asks the server again.
        if (eventStartTime <= now && now <= eventEndTime) {
            _remainingTime = eventEndTime - now;
            tcounter = static_cast<double>(_remainingTime) * 1000.0;
            countIsReady2 = true;
        } else if (now < eventStartTime) {
            // With an opening at 17:00:00 (61200) and a server time of 16:59:00 (61140), 60
            // seconds remain and tcounter starts at 60000.
            _remainingTime = eventStartTime - now;
            tcounter = static_cast<double>(_remainingTime) * 1000.0;
            countIsReady = true;
        } else {
            SetButton(false, "Event is over, comeback tomorrow");
        }
        timerSet = false;
    }
    if (countIsReady) {
        tcounter -= static_cast<double>(dt) * 1000.0;
        SetButton(false, "Starting Soon : " + GetRemainingTime(tcounter));
        if (tcounter <= 0.0) {
            // Cleared before the check starts, or every later frame would start another one. If
            // the server is still short of the opening, the check sets it again for the seconds
            // left.
            countIsReady = false;
            paso::Log::Info("==> Validating time to make sure no speed hack!");
            StartRoutine(TimeCheck());
        }
    }
    if (countIsReady2) {
        tcounter -= static_cast<double>(dt) * 1000.0;
        SetButton(true, "Event Started! Time Remaining : " + GetRemainingTime(tcounter));
        if (tcounter <= 0.0) {
            countIsReady2 = false;
            paso::Log::Info("==> Validating time to make sure no speed hack!");
            StartRoutine(TimeCheck());
        }
    }
}

std::string DailyEventTimer::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("label");
    w.String(timeLabel ? timeLabel->text : "");
    w.Key("interactable");
    w.Bool(timerButton && timerButton->interactable());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
