#include "extras/DailyEventTimer.h"

#include <cstdio>

#include "extras/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace paso::game {

namespace {

std::int64_t Seconds(const std::string& text) {
    int h = 0, m = 0, s = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &end) != 3) return -1;
    return static_cast<std::int64_t>(h) * 3600 + static_cast<std::int64_t>(m) * 60 + s;
}

}  // namespace

std::string DailyEventTimer::GetRemainingTime(double x) {
    const std::int64_t total = x > 0 ? static_cast<std::int64_t>(x) / 1000 : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    Timeformat = text;
    return Timeformat;
}

void DailyEventTimer::Start() {
    eventStartTime = Seconds(StartTime);
    eventEndTime = Seconds(EndTime);
    StartRoutine(TimeCheck());
}

paso::Routine DailyEventTimer::TimeCheck() {
    paso::Log::Info("==> Checking the time");
    if (timeLabel) timeLabel->text = "Checking the time";
    TimeManager* clock = TimeManager::sharedInstance();
    if (!clock) co_return;
    co_await clock->GetTime();
    currentTime = Seconds(clock->_currentTime);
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
        if (eventStartTime <= now && now <= eventEndTime) {
            _remainingTime = eventEndTime - now;
            tcounter = static_cast<double>(_remainingTime) * 1000.0;
            countIsReady2 = true;
        } else if (now < eventStartTime) {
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
