/*
 * Pays out a reward and keeps it locked until the server's clock allows the next one. The stored
 * timer text carries the state: empty means never claimed, "Standby" means claimed but not yet
 * dated, and otherwise it is the claim's time of day. A click pays, writes "Standby" and starts
 * TimeCheck, which locks the button, fetches the time and lets DayRule unlock it or start the
 * countdown. Update runs that countdown and returns to TimeCheck at zero, so local time alone
 * never unlocks the reward.
 */
#include "extras/DailyReward.h"

#include <cmath>

#include "extras/TimeManager.h"
#include "extras/TimeText.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"
#include "shell/TopBarController.h"

namespace paso::game {

std::string DailyReward::GetRemainingTime(double x) {
    Timeformat = TimeText::Countdown(x);
    return Timeformat;
}

void DailyReward::Start() {
    profile_ = engine().FindObjectOfType<PlayerDataController>(true);
    if (rewardButton) {
        const paso::Ref<DailyReward> self(this);
        // Clearing first keeps one click from claiming twice if a listener is already there.
        rewardButton->onClick.RemoveAllListeners();
        rewardButton->onClick.AddListener([self] {
            if (self) self->RewardClicked();
        });
    }
    if (paso::SettingsStore::GetString(kTimerKey).empty()) {
        paso::Log::Info("==> Enableing button");
        Unlock();
    } else {
        Lock();
        StartRoutine(TimeCheck());
    }
}

bool DailyReward::ReadyOn(const std::string& serverDate) {
    const std::string claimed = paso::SettingsStore::GetString(kTimerKey);
    if (claimed.empty()) return true;
    // A claim whose time is still being asked for ("Standby") is today's.
    if (claimed == kStandby || serverDate.empty()) return false;
    // Compares dates only, so a waiting period that ends on the day of the claim does not count
    // here.
    return TimeText::DateNumber(serverDate) > paso::SettingsStore::GetInt(kDateKey);
}

bool DailyReward::IsLocked() const { return timerObjecttoHide && timerObjecttoHide->activeSelf(); }

void DailyReward::Unlock() {
    if (timerObjecttoHide) timerObjecttoHide->SetActive(false);
    if (rewardButton) rewardButton->SetInteractable(true);
}

void DailyReward::Lock() {
    if (timerObjecttoHide) timerObjecttoHide->SetActive(true);
    if (rewardButton) rewardButton->SetInteractable(false);
}

paso::Routine DailyReward::TimeCheck() {
    checking_ = true;
    // Locked before the wait, so a check that brings back no date leaves the reward locked.
    Lock();
    if (timeLabel) timeLabel->text = "¡Checando Internet...!";
    paso::Log::Info("==> Checking for new time");
    if (TimeManager* clock = TimeManager::sharedInstance()) {
        co_await clock->GetTime();
        DayRule();
    }
    paso::Log::Info("==> Time check complete!");
    checking_ = false;
}

void DailyReward::DayRule() {
    TimeManager* clock = TimeManager::sharedInstance();
    if (!clock || clock->_currentDate.empty()) return;
    const int today = TimeText::DateNumber(clock->_currentDate);
    // The first answer after a claim dates it. Both keys are written before ConfigureTimer, which
    // reads the claim time back from the store.
    if (paso::SettingsStore::GetString(kTimerKey) == kStandby) {
        paso::SettingsStore::SetString(kTimerKey, clock->_currentTime);
        paso::SettingsStore::SetInt(kDateKey, today);
        paso::Log::Info("Day had passed - configuring now");
        ConfigureTimer();
        return;
    }
    const int stored = paso::SettingsStore::GetInt(kDateKey);
    if (today > stored) {
        paso::Log::Info("Day has passed");
        Unlock();
    } else if (today == stored) {
        paso::Log::Info("Same Day - configuring now");
        // ConfigureTimer subtracts times of day that carry no date, so it is only reached when
        // claim and server share the same day.
        ConfigureTimer();
    } else {
        // A server date before the stored claim keeps the lock that TimeCheck set.
        paso::Log::Error("error with date");
    }
}

void DailyReward::ConfigureTimer() {
    TimeManager* clock = TimeManager::sharedInstance();
    _startTime = TimeText::Seconds(paso::SettingsStore::GetString(kTimerKey));
    _endTime = static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 + seconds;
    const std::int64_t now = clock ? TimeText::Seconds(clock->_currentTime) : -1;
    // Negative seconds mark a text that is not a time of day; the lock stays on.
    if (_startTime < 0 || now < 0) {
        paso::Log::Error("the stored claim time or the server time is not a time of day");
        return;
    }
    // With the 24-hour default, a claim at 10:00:00 (36000) seen at 15:00:00 (54000) gives 18000
    // elapsed and 68400 left, which is 19 hours. A period of 2 hours would be over and unlock at
    // once.
    const std::int64_t elapsed = now - _startTime;
    _remainingTime = _endTime - elapsed;
    _value = static_cast<double>(_remainingTime) * 1000.0;
    if (elapsed >= _endTime) {
        _timerComplete = true;
        Unlock();
    } else {
        _timerComplete = false;
        Lock();
        _timerIsReady = true;
        if (timeLabel) timeLabel->text = GetRemainingTime(_value);
    }
}

void DailyReward::Update() {
    if (!_timerIsReady || _timerComplete || paso::SettingsStore::GetString(kTimerKey).empty()) return;
    _value -= static_cast<double>(time().deltaTime()) * 1000.0;
    if (timeLabel) timeLabel->text = GetRemainingTime(_value);
    if (_value <= 0.0) {
        paso::Log::Info("==> Validating time to make sure no speed hack!");
        StartRoutine(TimeCheck());
        // Stops Update from starting a check on every frame; ConfigureTimer resets it when there
        // is still time to wait.
        _timerComplete = true;
    }
}

void DailyReward::RewardClicked() {
    // A double tap, or a tap while the time is checked, claims nothing more.
    if (IsLocked() || checking_) return;
    paso::Log::Info("==> Claim Button Clicked");
    paso::Log::Info("YOU EARN " + std::to_string(RewardToEarn) + " REWARDS");
    if (PlayerDataController* profile = profile_.Get()) {
        profile->UpdateUserCoins(RewardToEarn);
        profile->SavePlayerData();
    }
    if (auto* bar = engine().FindObjectOfType<TopBarController>()) bar->SetCoins();
    // Stored before the time is asked, so the claim holds even if no answer comes. It then stays
    // "Standby" until a later check gets a date.
    paso::SettingsStore::SetString(kTimerKey, kStandby);
    StartRoutine(TimeCheck());
}

std::string DailyReward::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("locked");
    w.Bool(IsLocked());
    w.Key("timer");
    w.String(paso::SettingsStore::GetString(kTimerKey));
    w.Key("date");
    w.Int(paso::SettingsStore::GetInt(kDateKey));
    w.Key("timerComplete");
    w.Bool(_timerComplete);
    w.Key("timerIsReady");
    w.Bool(_timerIsReady);
    w.Key("checking");
    w.Bool(checking_);
    w.Key("Timeformat");
    w.String(Timeformat);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
