#include "services/TimeZone.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace paso::server {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

std::int64_t daysFromCivil(int y, int m, int d) {
    return sys_days{year_month_day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                   std::chrono::day{static_cast<unsigned>(d)}}}
        .time_since_epoch()
        .count();
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// A zone name is a relative path of plain parts; anything else could leave the zone folder.
bool plainZoneName(const std::string& name) {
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
    return name.back() != '/';
}

class Reader {
public:
    explicit Reader(const std::string& d) : d_(d) {}
    bool has(std::size_t n) const { return pos_ + n <= d_.size(); }
    std::int64_t be(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(d_[pos_++]);
        if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return static_cast<std::int64_t>(v);
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(d_[pos_++]); }
    void skip(std::size_t n) { pos_ += n; }
    std::size_t pos() const { return pos_; }

private:
    const std::string& d_;
    std::size_t pos_ = 0;
};

struct Counts {
    std::uint32_t isut, isstd, leap, time, type, chars;
};

bool readHeader(Reader& r, char& version, Counts& c) {
    if (!r.has(44)) return false;
    const char m0 = static_cast<char>(r.byte()), m1 = static_cast<char>(r.byte()),
               m2 = static_cast<char>(r.byte()), m3 = static_cast<char>(r.byte());
    if (m0 != 'T' || m1 != 'Z' || m2 != 'i' || m3 != 'f') return false;
    version = static_cast<char>(r.byte());
    r.skip(15);
    c.isut = static_cast<std::uint32_t>(r.be(4));
    c.isstd = static_cast<std::uint32_t>(r.be(4));
    c.leap = static_cast<std::uint32_t>(r.be(4));
    c.time = static_cast<std::uint32_t>(r.be(4));
    c.type = static_cast<std::uint32_t>(r.be(4));
    c.chars = static_cast<std::uint32_t>(r.be(4));
    return c.type > 0 && c.type <= 256 && c.time <= 100000 && c.chars <= 4096 && c.leap <= 10000;
}

std::size_t blockSize(const Counts& c, int timeBytes) {
    return c.time * (timeBytes + 1) + c.type * 6 + c.chars + c.leap * (timeBytes + 4) + c.isstd + c.isut;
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
        if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
        int v = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
        parts[i] = v;
    }
    out = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
    return true;
}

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

int parseNumber(const std::string& s, std::size_t& pos) {
    int v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
    return v;
}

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
            return daysFromCivil(y, 1, 1) + r.dayNumber - 1 + (isLeap(y) && r.dayNumber >= 60 ? 1 : 0);
        case TimeZone::Rule::Kind::ZeroBasedDay:
            return daysFromCivil(y, 1, 1) + r.dayNumber;
        case TimeZone::Rule::Kind::MonthWeekDay: {
            const std::int64_t first = daysFromCivil(y, r.month, 1);
            const int firstWeekday =
                static_cast<int>(((first % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
            int day = 1 + (r.weekday - firstWeekday + 7) % 7 + (r.week - 1) * 7;
            while (day > daysInMonth(y, r.month)) day -= 7;
            return first + day - 1;
        }
    }
    return 0;
}

}  // namespace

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
    f.valid = pos == s.size();
    return f;
}

std::unique_ptr<TimeZone> TimeZone::load(const std::string& name, const std::string& zoneinfoDir) {
    if (!plainZoneName(name)) {
        spdlog::error("time zone name '{}' is not a zone of the time-zone database", name);
        return nullptr;
    }
    std::ifstream in(zoneinfoDir + "/" + name, std::ios::binary);
    if (!in) {
        spdlog::error("time zone '{}' not found in {}", name, zoneinfoDir);
        return nullptr;
    }
    std::ostringstream data;
    data << in.rdbuf();
    auto zone = fromTzif(name, data.str());
    if (!zone) spdlog::error("time zone file for '{}' is not valid TZif data", name);
    return zone;
}

std::unique_ptr<TimeZone> TimeZone::fromTzif(const std::string& name, const std::string& data) {
    Reader r(data);
    char version = 0;
    Counts c{};
    if (!readHeader(r, version, c)) return nullptr;
    int timeBytes = 4;
    if (version >= '2') {
        if (!r.has(blockSize(c, 4))) return nullptr;
        r.skip(blockSize(c, 4));
        if (!readHeader(r, version, c)) return nullptr;
        timeBytes = 8;
    }
    if (!r.has(blockSize(c, timeBytes))) return nullptr;
    auto zone = std::unique_ptr<TimeZone>(new TimeZone());
    zone->name_ = name;
    for (std::uint32_t i = 0; i < c.time; ++i) zone->transitions_.push_back(r.be(timeBytes));
    for (std::uint32_t i = 0; i < c.time; ++i) {
        const auto t = r.byte();
        if (t >= c.type) return nullptr;
        zone->transitionTypes_.push_back(t);
    }
    for (std::uint32_t i = 0; i < c.type; ++i) {
        zone->typeOffsets_.push_back(static_cast<std::int32_t>(r.be(4)));
        r.skip(2);
    }
    if (!std::is_sorted(zone->transitions_.begin(), zone->transitions_.end())) return nullptr;
    zone->initialOffset_ = zone->typeOffsets_[0];
    r.skip(c.chars + c.leap * (timeBytes + 4) + c.isstd + c.isut);
    if (timeBytes == 8 && r.pos() < data.size() && data[r.pos()] == '\n') {
        const auto end = data.find('\n', r.pos() + 1);
        if (end != std::string::npos)
            zone->footer_ = parseFooter(data.substr(r.pos() + 1, end - r.pos() - 1));
    }
    return zone;
}

std::int32_t TimeZone::footerOffset(std::int64_t t) const {
    if (!footer_.hasDst) return footer_.stdOffset;
    const std::int64_t dayNumber = floorDiv(t + footer_.stdOffset, 86400);
    const year_month_day ymd{sys_days{days{dayNumber}}};
    const int y = static_cast<int>(ymd.year());
    const std::int64_t start = ruleDay(footer_.start, y) * 86400 + footer_.start.time - footer_.stdOffset;
    const std::int64_t end = ruleDay(footer_.end, y) * 86400 + footer_.end.time - footer_.dstOffset;
    const bool dst = start < end ? (t >= start && t < end) : !(t >= end && t < start);
    return dst ? footer_.dstOffset : footer_.stdOffset;
}

std::int32_t TimeZone::offsetAt(std::int64_t t) const {
    if (transitions_.empty()) return footer_.valid ? footerOffset(t) : initialOffset_;
    if (t < transitions_.front()) return initialOffset_;
    if (t >= transitions_.back() && footer_.valid) return footerOffset(t);
    const auto it = std::upper_bound(transitions_.begin(), transitions_.end(), t);
    return typeOffsets_[transitionTypes_[static_cast<std::size_t>(it - transitions_.begin()) - 1]];
}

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
