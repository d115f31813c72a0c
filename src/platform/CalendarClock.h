#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace paso {

// The phone's wall clock and calendar: the day a band's totals belong to. Tests move it without
// waiting, by an offset in seconds that is added to every read, or by a file holding that offset
// (re-read on every read, so a test can move the clock of a running game). The calendar day is the
// process's local one, so the phone's time zone is the process's (TZ).
class CalendarClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static void SetOffsetFile(std::filesystem::path file);
    static void SetOffsetSeconds(std::int64_t seconds);

    static TimePoint Now();
    // YYYY-MM-DD of the instant in the local time zone.
    static std::string LocalDay(TimePoint at);
    static std::string Today() { return LocalDay(Now()); }
    // The calendar day before a YYYY-MM-DD day; the text unchanged when it is no such day.
    static std::string DayBefore(const std::string& day);
};

}  // namespace paso
