#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace paso {
class Button;
class GameObject;
class Text;
}  // namespace paso

namespace paso::game {

class PlayerDataController;

// The daily reward: claimed once, then again on the server's next calendar day or after the waiting
// period, whichever comes first. The last claim lives in the settings store ("_timer", "_date"); a
// local countdown runs while it is locked, and the server's time is asked again before it unlocks.
class DailyReward : public paso::Component {
public:
    static constexpr const char* kTimerKey = "_timer";
    static constexpr const char* kDateKey = "_date";
    static constexpr const char* kStandby = "Standby";

    paso::Ref<paso::Text> timeLabel;
    paso::Ref<paso::GameObject> timerObjecttoHide;
    paso::Ref<paso::Button> rewardButton;
    int hours = 24;
    int minutes = 0;
    int seconds = 0;
    int RewardToEarn = 50;

    bool _timerComplete = false;
    bool _timerIsReady = false;
    std::int64_t _startTime = 0;      // seconds of the day
    std::int64_t _endTime = 0;        // seconds
    std::int64_t _remainingTime = 0;  // seconds
    double _value = 1.0;              // milliseconds left
    std::string Timeformat;

    void RewardClicked();
    // "{0:D2}:{1:D2}:{2:D2}" of the hours, minutes and seconds in x milliseconds.
    std::string GetRemainingTime(double x);
    bool IsLocked() const;
    // Whether today's gift waits, on the server's date (empty while it is not known): never claimed, or
    // claimed on an earlier day. Only reads the stored claim; the gift's own check still decides.
    static bool ReadyOn(const std::string& serverDate);

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    paso::Routine TimeCheck();
    void DayRule();
    void ConfigureTimer();
    void Unlock();
    void Lock();

    paso::Ref<PlayerDataController> profile_;
    bool checking_ = false;
};

}  // namespace paso::game
