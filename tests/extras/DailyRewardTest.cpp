// The time reply and the countdown's text.
#include <gtest/gtest.h>

#include "extras/DailyEventTimer.h"
#include "extras/DailyReward.h"
#include "extras/WorldTimerData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

using namespace paso::game;

TEST(WorldTimerData, OnlyAReplyWithADateAndATimeIsARecord) {
    struct Case {
        const char* name;
        const char* text;
        bool record;
    } cases[] = {
        {"the backend's reply",
         R"({"TimeMx":"2026-03-10/10:00:00","TimeTzMx":"America/Mexico_City","code":200,"message":"OK"})",
         true},
        {"an empty reply (no network)", "", false},
        {"an error document", R"({"code":503,"message":"database unavailable"})", false},
        {"a time without a date", R"({"TimeMx":"10:00:00"})", false},
        {"not JSON", "<html>proxy error</html>", false},
    };
    for (const auto& c : cases) {
        const auto data = WorldTimerData::CreateFromJSON(c.text);
        EXPECT_EQ(data.has_value(), c.record) << c.name;
    }
    EXPECT_EQ(WorldTimerData::CreateFromJSON(cases[0].text)->TimeTzMx, "America/Mexico_City");
}

TEST(Countdown, MillisecondsReadAsHoursMinutesAndSeconds) {
    paso::Engine engine;
    auto& reward = engine.CreateObject("Gift").AddComponent<DailyReward>();
    auto& event = engine.CreateObject("Event").AddComponent<DailyEventTimer>();
    struct Case {
        double ms;
        const char* text;
    } cases[] = {
        {5400000, "01:30:00"}, {3900000, "01:05:00"},  {999, "00:00:00"},
        {-2000, "00:00:00"},   {86399999, "23:59:59"}, {360000000, "100:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reward.GetRemainingTime(c.ms), c.text) << c.ms;
        EXPECT_EQ(reward.Timeformat, c.text);
        EXPECT_EQ(event.GetRemainingTime(c.ms), c.text) << c.ms;
    }
}

}  // namespace
