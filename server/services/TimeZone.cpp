/*
 * Turns Unix instants into the local calendar time of one zone. Loading checks the name and the
 * folder, takes the zone from the date library and keeps the parsed last line of the same zone
 * file as a footer. A conversion goes through offsetAt, which asks the library's table and uses
 * the footer rule only past the table's last change. The parse helpers share one position in the
 * text and move it forward, so they must be called in the order in which the parts stand in the
 * line.
 */
#include "services/TimeZone.h"

#include <date/tz.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace paso::server {

namespace {

// Where Debian keeps the zone files, and where the date library reads them.
constexpr const char* kSystemZoneFolder = "/usr/share/zoneinfo";

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Days since 1970-01-01, negative before it: 1970-01-02 gives 1 and 1969-12-31 gives -1. Month
// must be 1 to 12; nothing is checked here.
std::int64_t daysFromCivil(int y, int m, int d) {
    return sys_days{year_month_day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                   std::chrono::day{static_cast<unsigned>(d)}}}
        .time_since_epoch()
        .count();
}

// Division in C++ rounds toward zero, so one is taken off when a remainder is left and the signs
// differ: -1 / 86400 is 0, but the day wanted is -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// A zone name is a relative path of plain parts; anything else could leave the zone folder.
bool plainZoneName(const std::string& name) {
    // The empty test has to come first: front() here and back() at the end are undefined on an
    // empty string.
    if (name.empty() || name.size() > 128 || name.front() == '/') return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-' || c == '+';
            if (!ok) return false;
        }
    }
    // getline gives no last empty part after a closing slash, so "Europe/" passes the loop and is
    // refused here.
    return name.back() != '/';
}

// Parses "[+-]hh[:mm[:ss]]" at pos; false when no number is there.
bool parseSeconds(const std::string& s, std::size_t& pos, std::int32_t& out) {
    int sign = 1;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) sign = s[pos++] == '-' ? -1 : 1;
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= s.size() || s[pos] != ':') break;
            ++pos;
        }
        // A digit must follow the sign and each colon: "5" and "5:30" parse, "5:" does not.
        if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
        int v = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
        parts[i] = v;
    }
    // The sign covers the whole value: "-5:30" is -(18000 + 1800) = -19800. out is written only on
    // success, while pos may have moved on failure too.
    out = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
    return true;
}

// Steps over a zone abbreviation without keeping it: either text in angle brackets, such as <-03>,
// or at least three letters.
bool parseName(const std::string& s, std::size_t& pos) {
    const std::size_t start = pos;
    if (pos < s.size() && s[pos] == '<') {
        const auto close = s.find('>', pos);
        if (close == std::string::npos) return false;
        pos = close + 1;
        return true;
    }
    while (pos < s.size() && ((s[pos] >= 'A' && s[pos] <= 'Z') || (s[pos] >= 'a' && s[pos] <= 'z'))) ++pos;
    return pos - start >= 3;
}

// Gives 0 and leaves pos in place when no digit is there; the lower bounds of 1 in parseRule then
// refuse a missing month, week or J day.
int parseNumber(const std::string& s, std::size_t& pos) {
    int v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
    return v;
}

// Reads one change date: M3.2.0 is the second Sunday of March, J60 counts days from 1 and leaves
// out February 29, a bare number counts from 0 and includes it. On failure the rule may be partly
// filled.
bool parseRule(const std::string& s, std::size_t& pos, TimeZone::Rule& rule) {
    if (pos < s.size() && s[pos] == 'M') {
        ++pos;
        rule.kind = TimeZone::Rule::Kind::MonthWeekDay;
        rule.month = parseNumber(s, pos);
        if (pos >= s.size() || s[pos++] != '.') return false;
        rule.week = parseNumber(s, pos);
        if (pos >= s.size() || s[pos++] != '.') return false;
        rule.weekday = parseNumber(s, pos);
        if (rule.month < 1 || rule.month > 12 || rule.week < 1 || rule.week > 5 || rule.weekday > 6)
            return false;
    } else if (pos < s.size() && s[pos] == 'J') {
        ++pos;
        rule.kind = TimeZone::Rule::Kind::JulianNoLeap;
        rule.dayNumber = parseNumber(s, pos);
        if (rule.dayNumber < 1 || rule.dayNumber > 365) return false;
    } else {
        rule.kind = TimeZone::Rule::Kind::ZeroBasedDay;
        rule.dayNumber = parseNumber(s, pos);
        if (rule.dayNumber > 365) return false;
    }
    // A rule without "/time" changes at 02:00. parseSeconds takes a sign, so a given time may also
    // be negative, before that day's midnight.
    rule.time = 7200;
    if (pos < s.size() && s[pos] == '/') {
        ++pos;
        if (!parseSeconds(s, pos, rule.time)) return false;
    }
    return true;
}

// Local midnight (as days since the epoch) of the day a rule names in year y.
std::int64_t ruleDay(const TimeZone::Rule& r, int y) {
    switch (r.kind) {
        case TimeZone::Rule::Kind::JulianNoLeap:
            // J60 is March 1 in each year. In a leap year January 1 plus 59 days is February 29,
            // so days from 60 on move by one.
            return daysFromCivil(y, 1, 1) + r.dayNumber - 1 + (isLeap(y) && r.dayNumber >= 60 ? 1 : 0);
        case TimeZone::Rule::Kind::ZeroBasedDay:
            return daysFromCivil(y, 1, 1) + r.dayNumber;
        case TimeZone::Rule::Kind::MonthWeekDay: {
            const std::int64_t first = daysFromCivil(y, r.month, 1);
            // The remainder of a day before 1970 can be as low as -6; adding 11 (4 for Thursday, 7
            // for the sign) keeps the result in 0 to 6, with Sunday as 0.
            const int firstWeekday =
                static_cast<int>(((first % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
            // M3.2.0 in 2024: March 1 is a Friday (5), so the day is 1 + 2 + 7 = 10. Week 5 means
            // the last such weekday: M10.5.0 first gives 34, and the loop brings it back to 27.
            int day = 1 + (r.weekday - firstWeekday + 7) % 7 + (r.week - 1) * 7;
            while (day > daysInMonth(y, r.month)) day -= 7;
            return first + day - 1;
        }
    }
    return 0;
}

}  // namespace

// The zero padding gives years 0 to 9999 a fixed width, so these texts sort in calendar order.
std::string LocalTime::dateText() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string LocalTime::timeText() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
    return buf;
}

// valid turns true only where the whole line was understood; other fields may be filled before a
// failure, so check it first. "EST5EDT,M3.2.0,M11.1.0" gives stdOffset -18000 and dstOffset
// -14400.
TimeZone::Footer TimeZone::parseFooter(const std::string& s) {
    Footer f;
    std::size_t pos = 0;
    std::int32_t posixOffset = 0;
    if (!parseName(s, pos) || !parseSeconds(s, pos, posixOffset)) return f;
    f.stdOffset = -posixOffset;  // POSIX counts hours west of UTC
    if (pos == s.size()) {
        f.valid = true;
        return f;
    }
    if (!parseName(s, pos)) return f;
    f.hasDst = true;
    // Daylight time without an offset of its own is one hour ahead of standard time.
    f.dstOffset = f.stdOffset + 3600;
    if (pos < s.size() && s[pos] != ',') {
        if (!parseSeconds(s, pos, posixOffset)) return f;
        f.dstOffset = -posixOffset;
    }
    if (pos == s.size()) {
        // No rule given: POSIX leaves it to the implementation; the US rules are the usual choice.
        f.start = Rule{Rule::Kind::MonthWeekDay, 3, 2, 0, 0, 7200};
        f.end = Rule{Rule::Kind::MonthWeekDay, 11, 1, 0, 0, 7200};
        f.valid = true;
        return f;
    }
    if (s[pos++] != ',' || !parseRule(s, pos, f.start)) return f;
    if (pos >= s.size() || s[pos++] != ',' || !parseRule(s, pos, f.end)) return f;
    // Text left over after the second rule makes the line invalid.
    f.valid = pos == s.size();
    return f;
}

std::unique_ptr<TimeZone> TimeZone::load(const std::string& name, const std::string& zoneinfoDir) {
    if (!plainZoneName(name)) {
        spdlog::error("time zone name '{}' is not a zone of the time-zone database", name);
        return nullptr;
    }
    // The date library reads the system's zone files, from the folder Debian keeps them in.
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a link to the system folder passes.
    // With ec given, a missing folder yields false instead of an exception.
    if (!std::filesystem::equivalent(zoneinfoDir, kSystemZoneFolder, ec)) {
        spdlog::error("time zones come from the system's zone files in {}, not from {}", kSystemZoneFolder,
                      zoneinfoDir);
        return nullptr;
    }
    auto zone = std::unique_ptr<TimeZone>(new TimeZone());
    zone->name_ = name;
    try {
        zone->zone_ = date::locate_zone(name);
        // The zone's table is read on first use: read it now, so that a bad file fails here.
        zone->zone_->get_info(date::sys_seconds{});
    } catch (const std::exception& e) {
        spdlog::error("time zone '{}' not found in {}: {}", name, zoneinfoDir, e.what());
        return nullptr;
    }
    // The library answers from the zone's table of changes and, past its last change, keeps that
    // change's offset; the zone's rule for the years after (the POSIX TZ line that ends the file)
    // answers there instead.
    std::ifstream in(zoneinfoDir + "/" + name, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (data.rfind("TZif", 0) != 0) {
        spdlog::error("time zone file for '{}' is not valid TZif data", name);
        return nullptr;
    }
    // The file ends in newline, footer, newline. Starting at the second to last byte skips the
    // closing newline and finds the one before the footer.
    const auto last = data.find_last_of('\n', data.size() >= 2 ? data.size() - 2 : 0);
    // In a file of 100 bytes with that newline at 94, the footer is bytes 95 to 98, 100 - 94 - 2 =
    // 4 characters. A footer that does not parse stays invalid, and the zone still loads.
    if (data.size() >= 2 && data.back() == '\n' && last != std::string::npos)
        zone->footer_ = parseFooter(data.substr(last + 1, data.size() - last - 2));
    return zone;
}

std::int32_t TimeZone::footerOffset(std::int64_t t) const {
    if (!footer_.hasDst) return footer_.stdOffset;
    // The year whose rules apply is taken from the date in standard time.
    const std::int64_t dayNumber = floorDiv(t + footer_.stdOffset, 86400);
    const year_month_day ymd{sys_days{days{dayNumber}}};
    const int y = static_cast<int>(ymd.year());
    // Each change is given in the clock time in force before it, so the start uses the standard
    // offset and the end the daylight one. For EST5EDT, 02:00 becomes 07:00 UTC in March and 06:00
    // UTC in November.
    const std::int64_t start = ruleDay(footer_.start, y) * 86400 + footer_.start.time - footer_.stdOffset;
    const std::int64_t end = ruleDay(footer_.end, y) * 86400 + footer_.end.time - footer_.dstOffset;
    // Where summer spans the new year, start comes after end, and daylight time holds outside the
    // stretch from end to start.
    const bool dst = start < end ? (t >= start && t < end) : !(t >= end && t < start);
    return dst ? footer_.dstOffset : footer_.stdOffset;
}

std::int32_t TimeZone::offsetAt(std::int64_t t) const {
    const date::sys_info info = zone_->get_info(date::sys_seconds{std::chrono::seconds{t}});
    // The library ends the period after the last listed change at the end of its calendar.
    const bool pastTheTable = info.end >= date::sys_days{date::year::max() / 1 / 1};
    // Without a valid footer the library's answer stands here too.
    if (pastTheTable && footer_.valid) return footerOffset(t);
    return static_cast<std::int32_t>(info.offset.count());
}

// Flooring keeps the second of the day in 0 to 86399 before 1970 as well: a local value of -1
// becomes day -1, second 86399, which is 1969-12-31 23:59:59.
LocalTime TimeZone::local(std::int64_t t) const {
    LocalTime lt;
    lt.utcOffset = offsetAt(t);
    const std::int64_t local = t + lt.utcOffset;
    const std::int64_t dayNumber = floorDiv(local, 86400);
    const std::int64_t secondOfDay = local - dayNumber * 86400;
    const year_month_day ymd{sys_days{days{dayNumber}}};
    lt.year = static_cast<int>(ymd.year());
    lt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    lt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    lt.hour = static_cast<int>(secondOfDay / 3600);
    lt.minute = static_cast<int>(secondOfDay / 60 % 60);
    lt.second = static_cast<int>(secondOfDay % 60);
    return lt;
}

}  // namespace paso::server
