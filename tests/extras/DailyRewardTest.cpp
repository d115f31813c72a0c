// The time reply and the countdown's text.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "extras/DailyEventTimer.h"
#include "extras/DailyReward.h"
#include "extras/WorldTimerData.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/SettingsStore.h"

namespace {

using namespace paso::game;

TEST(WorldTimerData, OnlyAReplyWithADateAndATimeIsARecord) {
    struct Case {
        const char* name;
        const char* text;
        // Valid JSON is not enough: the error document parses, and a time without its date is
        // refused as well.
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
    // Dereferencing is sound only because the first case holds a full reply.
    EXPECT_EQ(WorldTimerData::CreateFromJSON(cases[0].text)->TimeTzMx, "America/Mexico_City");
}

TEST(Countdown, MillisecondsReadAsHoursMinutesAndSeconds) {
    paso::Engine engine;
    auto& reward = engine.CreateObject("Gift").AddComponent<DailyReward>();
    auto& event = engine.CreateObject("Event").AddComponent<DailyEventTimer>();
    struct Case {
        double ms;
        // Parts of a second are cut, not rounded: 999 ms reads as zero and 86399999 ms stays at
        // 23:59:59. Negative time is held at zero, and hours run on past 24, so 360000000 ms gives
        // 100.
        const char* text;
    } cases[] = {
        {5400000, "01:30:00"}, {3900000, "01:05:00"},  {999, "00:00:00"},
        {-2000, "00:00:00"},   {86399999, "23:59:59"}, {360000000, "100:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reward.GetRemainingTime(c.ms), c.text) << c.ms;
        // The call also leaves its text in this field, so the check has to follow the call for the
        // same case.
        EXPECT_EQ(reward.Timeformat, c.text);
        EXPECT_EQ(event.GetRemainingTime(c.ms), c.text) << c.ms;
    }
}

// The home screen's mark on the gift: the stored claim against the server's date.
TEST(GiftReady, NeverClaimedOrClaimedOnAnEarlierDay) {
    paso::test::TempFolder folder;
    // The store is pointed at a temporary folder and then reset, so claims saved elsewhere can't
    // decide a case.
    paso::Files::SetDataFolder(folder.Path());
    paso::SettingsStore::Reset();
    struct Case {
        const char* name;
        const char* timer;  // the stored claim's time; empty: never claimed
        // The day is one number, year then month then day: 2026-03-10 is 20260310. A later day is
        // thus a larger number, and the gift is ready only when the server's is the larger; an
        // equal or smaller one is not.
        int date;
        const char* serverDate;
        bool ready;
    } cases[] = {
        {"never claimed", "", 0, "2026-03-10", true},
        {"never claimed, the date not known yet", "", 0, "", true},
        {"claimed, its time still asked for", DailyReward::kStandby, 0, "2026-03-10", false},
        {"claimed today", "10:00:00", 20260310, "2026-03-10", false},
        {"claimed yesterday", "23:59:00", 20260309, "2026-03-10", true},
        {"claimed, the date not known yet", "10:00:00", 20260309, "", false},
        {"a server date before the claim", "10:00:00", 20260310, "2026-03-09", false},
    };
    for (const auto& c : cases) {
        if (*c.timer) {
            paso::SettingsStore::SetString(DailyReward::kTimerKey, c.timer);
            paso::SettingsStore::SetInt(DailyReward::kDateKey, c.date);
        } else {
            // "Never claimed" means the key is absent, so it is deleted rather than set to an
            // empty text.
            paso::SettingsStore::DeleteKey(DailyReward::kTimerKey);
        }
        EXPECT_EQ(DailyReward::ReadyOn(c.serverDate), c.ready) << c.name;
    }
    // The folder and the store are static and outlast this test, so both are put back for the
    // tests that run after it.
    paso::SettingsStore::Reset();
    paso::Files::SetDataFolder(std::filesystem::path());
}

}  // namespace
