/*
 * Checks how a wristband day record goes to and from JSON. Writing turns a new record into its
 * exact text, with the bed and wake-up times left out. Reading merges a text into a record that
 * already holds values, so the second test fills the fields first and then looks for the ones that
 * changed.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Json.h"
#include "profile/WristData.h"

using namespace paso::game;

namespace {

// The backend's day record has no date-times; writing them would break its body.
TEST(WristData, NewRecordWritesTheUnfilledMarkAndNoDateTimes) {
    // Both times get a value here, so their absence from the text can't come from being empty.
    WristData day;
    day.sleepData.bedTime.value = std::chrono::system_clock::now();
    day.sleepData.wakeUpTime.value = day.sleepData.bedTime.value + std::chrono::hours(9);
    EXPECT_EQ(paso::Json::Write(day),
              R"({"steps":10000000,"distance":0.0,"calories":0.0,"sleepData":{"sleepDuration":0.0,)"
              R"("deepSleep":0.0,"lightSleep":0.0,"interruptions":0,"sleepRating":0.0}})");
}

// A reply with only some keys changes only those; the rest, date-times included, keep their values.
TEST(WristData, ReadingChangesOnlyTheKeysPresent) {
    const struct {
        const char* name;
        const char* text;
        int steps;
        double distance;
        double sleepRating;
    } cases[] = {
        {"steps only", R"({"steps":1500})", 1500, 2.5, 4.0},
        {"no steps", R"({"distance":7.25,"sleepData":{"sleepRating":3.5}})", 10000000, 7.25, 3.5},
        {"date-time keys ignored", R"({"sleepData":{"bedTime":"2024-01-01T22:00:00"}})", 10000000, 2.5, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case keeps one case's values out of the next. Steps is left at its
        // starting 10000000, which is why the cases without a steps key expect that number.
        WristData day;
        day.distance = 2.5;
        day.calories = 80.0;
        day.sleepData.deepSleep = 1.5;
        day.sleepData.interruptions = 2;
        day.sleepData.sleepRating = 4.0;
        day.sleepData.bedTime.value = std::chrono::system_clock::time_point(std::chrono::hours(1000));
        ASSERT_TRUE(paso::Json::Read(c.text, day).ok);
        EXPECT_EQ(day.steps, c.steps);
        EXPECT_EQ(day.distance, c.distance);
        EXPECT_EQ(day.calories, 80.0);
        EXPECT_EQ(day.sleepData.deepSleep, 1.5);
        EXPECT_EQ(day.sleepData.interruptions, 2);
        EXPECT_EQ(day.sleepData.sleepRating, c.sleepRating);
        EXPECT_EQ(day.sleepData.bedTime.value,
                  std::chrono::system_clock::time_point(std::chrono::hours(1000)));
    }
}

}  // namespace
