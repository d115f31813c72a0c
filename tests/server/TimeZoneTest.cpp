// Time-zone conversion from the system's zone files, and the POSIX rules for instants past their tables.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "services/TimeZone.h"

namespace paso::server {
namespace {

using namespace std::chrono;

// Seconds since 1970 for a UTC date and time. The seconds term also sets the unit: without it the
// count would come out in minutes.
std::int64_t utc(sys_days day, int h, int m, int s = 0) {
    return (day + hours(h) + minutes(m) + seconds(s)).time_since_epoch().count();
}

TEST(TimeZone, ConvertsInstantsWithTheZonesOffsetAtThatTime) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/America/Mexico_City")) GTEST_SKIP() << "no tz database";
    const auto mexico = TimeZone::load("America/Mexico_City", "/usr/share/zoneinfo");
    const auto newYork = TimeZone::load("America/New_York", "/usr/share/zoneinfo");
    const auto utcZone = TimeZone::load("UTC", "/usr/share/zoneinfo");
    ASSERT_TRUE(mexico && newYork && utcZone);
    // Each row pairs a UTC instant with the wall clock expected in its zone. 05:59:30 on March 1
    // less Mexico's 6 hours is 23:59:30 on February 28, so the date must move with the time. New
    // York's clocks jump at 07:00 UTC on 2025-03-09, which is why 06:59:59 gives 01:59:59 and one
    // second later gives 03:00:00.
    const struct {
        const char* name;
        const TimeZone& zone;
        std::int64_t instant;
        const char* date;
        const char* time;
    } cases[] = {
        {"Mexico, standard time", *mexico, utc(2025y / 3 / 1, 5, 59, 30), "2025-02-28", "23:59:30"},
        {"Mexico, new day", *mexico, utc(2025y / 3 / 1, 6, 0, 0), "2025-03-01", "00:00:00"},
        // Mexico kept daylight time until 2022: summer 2021 was UTC-5.
        {"Mexico, old daylight time", *mexico, utc(2021y / 7 / 1, 12, 0), "2021-07-01", "07:00:00"},
        {"Mexico, summer after 2022", *mexico, utc(2024y / 7 / 1, 12, 0), "2024-07-01", "06:00:00"},
        {"New York, winter", *newYork, utc(2025y / 1 / 15, 12, 0), "2025-01-15", "07:00:00"},
        {"New York, summer", *newYork, utc(2025y / 7 / 15, 12, 0), "2025-07-15", "08:00:00"},
        {"New York, just before the spring change", *newYork, utc(2025y / 3 / 9, 6, 59, 59), "2025-03-09",
         "01:59:59"},
        {"New York, at the spring change", *newYork, utc(2025y / 3 / 9, 7, 0), "2025-03-09", "03:00:00"},
        // Past the file's transition table the footer rule answers.
        {"New York, summer 2100", *newYork, utc(2100y / 7 / 1, 12, 0), "2100-07-01", "08:00:00"},
        {"New York, winter 2100", *newYork, utc(2100y / 12 / 1, 12, 0), "2100-12-01", "07:00:00"},
        {"Mexico, 2100", *mexico, utc(2100y / 7 / 1, 12, 0), "2100-07-01", "06:00:00"},
        {"UTC", *utcZone, utc(2025y / 12 / 31, 23, 59, 59), "2025-12-31", "23:59:59"},
        {"before 1970", *utcZone, -1, "1969-12-31", "23:59:59"},
    };
    for (const auto& c : cases) {
        const LocalTime t = c.zone.local(c.instant);
        EXPECT_EQ(t.dateText(), c.date) << c.name;
        EXPECT_EQ(t.timeText(), c.time) << c.name;
    }
}

TEST(TimeZone, RefusesNamesThatAreNotZonePaths) {
    // The last name is well formed but has no file. "America/../UTC" and "America//Mexico_City"
    // would reach real files if simply joined to the folder, so they must be refused for how they
    // are written.
    for (const char* name : {"", "../../etc/passwd", "/etc/localtime", "America/../UTC",
                             "America//Mexico_City", "UTC; rm -rf /", "Nowhere/Special"}) {
        EXPECT_EQ(TimeZone::load(name, "/usr/share/zoneinfo"), nullptr) << name;
    }
    // The zone files are the system's: another folder cannot be honoured, so it is refused.
    EXPECT_EQ(TimeZone::load("UTC", "/tmp"), nullptr);
}

TEST(TimeZone, ParsesPosixFooterRules) {
    // POSIX offsets count hours west of Greenwich, so EST5 is UTC-5, or -18000 seconds. EDT names
    // no offset and therefore gets one hour more than standard time, -14400. M3.2.0 means the
    // second Sunday of March.
    const auto us = TimeZone::parseFooter("EST5EDT,M3.2.0,M11.1.0");
    ASSERT_TRUE(us.valid);
    EXPECT_EQ(us.stdOffset, -5 * 3600);
    EXPECT_EQ(us.dstOffset, -4 * 3600);
    EXPECT_EQ(us.start.month, 3);
    EXPECT_EQ(us.start.week, 2);
    // Angle brackets enclose a zone name that contains a sign or digits. The offset is the 3 after
    // them, not the -03 inside.
    const auto fixed = TimeZone::parseFooter("<-03>3");
    ASSERT_TRUE(fixed.valid);
    EXPECT_FALSE(fixed.hasDst);
    EXPECT_EQ(fixed.stdOffset, -3 * 3600);
    // A southern zone: -10 is east of Greenwich, and daylight time starts in October and ends in
    // April, so it runs across the new year. The /3 moves the end from the default 02:00 to 03:00,
    // or 10800 seconds.
    const auto south = TimeZone::parseFooter("AEST-10AEDT,M10.1.0,M4.1.0/3");
    ASSERT_TRUE(south.valid);
    EXPECT_EQ(south.stdOffset, 10 * 3600);
    EXPECT_EQ(south.end.time, 3 * 3600);
    // In order: nothing at all, an offset without a name, a name without an offset, a month past
    // 12, and a daylight start without an end.
    for (const char* bad : {"", "5", "EST", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0"}) {
        EXPECT_FALSE(TimeZone::parseFooter(bad).valid) << bad;
    }
}

}  // namespace
}  // namespace paso::server
