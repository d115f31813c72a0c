#pragma once

#include <string>

#include "extras/WorldTimerData.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace paso::game {

// The server's date and time of day, fetched from the backend so that a phone's clock set forward
// gains nothing. One shared instance survives scene loads; a second one removes itself.
class TimeManager : public paso::Component {
public:
    static constexpr float kFirstRetrySeconds = 1.0f;
    static constexpr float kLongestRetrySeconds = 60.0f;

    static TimeManager* sharedInstance();

    // Fetches the time; callers start it and wait for its end. A reply that holds no time is tried
    // again after a pause that doubles each time, up to a minute, instead of hammering a backend that
    // cannot be reached.
    paso::Routine GetTime();
    const std::string& GetCurrentDateNow() const { return _currentDate; }
    const std::string& GetCurrentTimeNow() const { return _currentTime; }

    WorldTimerData _timeData;
    std::string _currentDate;
    std::string _currentTime;

    std::string Inspect() const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int attempts_ = 0;
};

}  // namespace paso::game
