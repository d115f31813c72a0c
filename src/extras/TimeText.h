#pragma once

#include <cstdint>
#include <string>

namespace paso::game {

// The texts the server's time comes as, and the countdown the daily reward and event show.
class TimeText {
public:
    // "HH:MM:SS" as seconds of the day; -1 when it is not a time of day.
    static std::int64_t Seconds(const std::string& text);
    // "YYYY-MM-DD" as the integer of its digits (20261224); 0 when it is not a date.
    static int DateNumber(const std::string& date);
    // "{0:D2}:{1:D2}:{2:D2}" of the hours, minutes and seconds in ms milliseconds (0 when negative).
    static std::string Countdown(double ms);
};

}  // namespace paso::game
