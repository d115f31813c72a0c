#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// One zone of the system's time-zone database, read once from its TZif file. Converting an instant is
// a pure lookup, safe from any thread (unlike setting TZ for localtime_r, which is process-wide).
class TimeZone {
public:
    // nullptr (logged) for an unknown or malformed zone, or a name that is not a plain zone path.
    static std::unique_ptr<TimeZone> load(const std::string& name, const std::string& zoneinfoDir);
    // Parses TZif data directly; used by load() and by tests with hand-made files.
    static std::unique_ptr<TimeZone> fromTzif(const std::string& name, const std::string& data);

    const std::string& name() const { return name_; }
    std::int32_t offsetAt(std::int64_t unixSeconds) const;
    LocalTime local(std::int64_t unixSeconds) const;

    // The rule for instants after the file's last transition, from its POSIX TZ footer (e.g. "CST6" or
    // "EST5EDT,M3.2.0,M11.1.0").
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
    std::vector<std::int64_t> transitions_;
    std::vector<std::uint8_t> transitionTypes_;
    std::vector<std::int32_t> typeOffsets_;
    std::int32_t initialOffset_ = 0;
    Footer footer_;

    std::int32_t footerOffset(std::int64_t unixSeconds) const;
};

}  // namespace paso::server
