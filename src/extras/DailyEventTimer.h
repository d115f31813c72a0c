#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace paso {
class Button;
class Text;
}  // namespace paso

namespace paso::game {

// A daily event window between two times of day of the server: counts down to its opening, then to
// its closing, and checks the server's time again at each end.
class DailyEventTimer : public paso::Component {
public:
    paso::Ref<paso::Button> timerButton;
    paso::Ref<paso::Text> timeLabel;
    std::string StartTime = "17:00:00";
    std::string EndTime = "19:00:00";

    std::int64_t eventStartTime = 0;  // seconds of the day
    std::int64_t eventEndTime = 0;
    std::int64_t currentTime = 0;
    std::int64_t _remainingTime = 0;
    double tcounter = 0.0;  // milliseconds left
    std::string Timeformat;
    bool timerSet = false;
    bool countIsReady = false;
    bool countIsReady2 = false;

    std::string GetRemainingTime(double x);

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    paso::Routine TimeCheck();
    std::string ButtonText() const;
    void SetButton(bool interactable, const std::string& text);
};

}  // namespace paso::game
