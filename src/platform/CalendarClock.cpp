/*
 * Gives the wall-clock time shifted by a test offset, and turns instants into local calendar days.
 * Now adds the offset on each call, taking it from the offset file when one is set and from the
 * stored seconds otherwise. The path is guarded by a mutex and the seconds are atomic.
 */
#include "platform/CalendarClock.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/Files.h"

namespace paso {

namespace {

std::mutex offsetMutex;
std::filesystem::path offsetFile;
std::atomic<std::int64_t> offsetSeconds{0};

std::int64_t Offset() {
    std::filesystem::path file;
    {
        // The lock covers only the copy of the path, so the file is read without holding up
        // SetOffsetFile.
        std::lock_guard lock(offsetMutex);
        file = offsetFile;
    }
    if (file.empty()) return offsetSeconds;
    // Absent or unreadable means no offset, as for the backend's test clock.
    const std::optional<std::string> text = Files::ReadAll(file);
    if (!text) return 0;
    long long seconds = 0;
    // Text that does not begin with a number counts as 0; "3600" moves the clock one hour ahead.
    return std::sscanf(text->c_str(), "%lld", &seconds) == 1 ? seconds : 0;
}

}  // namespace

void CalendarClock::SetOffsetFile(std::filesystem::path file) {
    std::lock_guard lock(offsetMutex);
    offsetFile = std::move(file);
}

void CalendarClock::SetOffsetSeconds(std::int64_t seconds) { offsetSeconds = seconds; }

CalendarClock::TimePoint CalendarClock::Now() {
    return std::chrono::system_clock::now() + std::chrono::seconds(Offset());
}

std::string CalendarClock::LocalDay(TimePoint at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string CalendarClock::DayBefore(const std::string& day) {
    using namespace std::chrono;
    int y = 0;
    unsigned m = 0, d = 0;
    if (std::sscanf(day.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return day;
    const year_month_day date{year{y}, month{m}, std::chrono::day{d}};
    if (!date.ok()) return day;
    // Going through sys_days carries over month and year ends: "2024-03-01" gives "2024-02-29",
    // and "2024-01-01" gives "2023-12-31".
    const year_month_day before{sys_days{date} - days{1}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(before.year()),
                  static_cast<unsigned>(before.month()), static_cast<unsigned>(before.day()));
    return text;
}

}  // namespace paso
