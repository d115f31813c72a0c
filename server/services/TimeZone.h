#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace date {
class time_zone;
}  // namespace date

namespace paso::server {

struct LocalTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int32_t utcOffset = 0;  // seconds east of UTC

    std::string dateText() const;  // YYYY-MM-DD
    std::string timeText() const;  // HH:MM:SS
};

// One zone of the system's time-zone database, read through the date library. Converting an instant
// is a lookup, safe from any thread (unlike setting TZ for localtime_r, which is process-wide).
class TimeZone {
public:
    // nullptr (logged) for an unknown or malformed zone, a name that is not a plain zone path, or a
    // folder other than the system's zone folder, the one the date library reads.
    static std::unique_ptr<TimeZone> load(const std::string& name, const std::string& zoneinfoDir);

    const std::string& name() const { return name_; }
    std::int32_t offsetAt(std::int64_t unixSeconds) const;
    LocalTime local(std::int64_t unixSeconds) const;

    // The rule for instants after the zone's last listed change, from the POSIX TZ line that ends its
    // file (e.g. "CST6" or "EST5EDT,M3.2.0,M11.1.0"): the date library keeps the last change's offset
    // there instead.
    struct Rule {
        enum class Kind { MonthWeekDay, JulianNoLeap, ZeroBasedDay };
        Kind kind = Kind::MonthWeekDay;
        int month = 0, week = 0, weekday = 0, dayNumber = 0;
        std::int32_t time = 7200;  // seconds after local midnight
    };
    struct Footer {
        bool valid = false;
        std::int32_t stdOffset = 0;
        bool hasDst = false;
        std::int32_t dstOffset = 0;
        Rule start, end;
    };
    static Footer parseFooter(const std::string& text);

private:
    std::string name_;
    const date::time_zone* zone_ = nullptr;  // the library's, alive as long as the process
    Footer footer_;

    std::int32_t footerOffset(std::int64_t unixSeconds) const;
};

}  // namespace paso::server
