// A week of real conversions as the parent's area shows it: the experience, energy and rank of each
// day, worked out here again from the steps and nights of the week.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "TempFolder.h"
#include "account/ParentsAreaBehaviour.h"
#include "platform/CalendarClock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "profile/ProgressHistory.h"
#include "profile/ProgressRules.h"
#include "profile/WristData.h"

namespace {

using namespace paso::game;

struct Day {
    int steps;
    double sleep;
    int secondUploadSteps;  // a later pass of the same day: steps only, no night
};

// The conversion as the rules state it, written out again: experience and energy of the night (first
// upload of a day) and of the steps, energy up to the rank's slots, the experience past the rank's top
// carried into the next rank.
struct Expected {
    float exp = 0;
    float energy = 0;
    int rank = 0;
};

class ParentsArea : public ::testing::Test {
protected:
    void SetUp() override { paso::Files::SetDataFolder(dir.Path()); }
    void TearDown() override {
        engine.reset();
        paso::CalendarClock::SetOffsetSeconds(0);
        paso::Files::SetDataFolder(std::filesystem::path());
    }
    paso::test::TempFolder dir;
    std::unique_ptr<paso::Engine> engine;
};

TEST_F(ParentsArea, AWeekOfConversionsShowsWhatEachDayGave) {
    engine = std::make_unique<paso::Engine>();
    engine->RegisterScene("Week", [](paso::Engine& e) {
        e.CreateObject("Ranks").AddComponent<PlayerRanks>();
        e.CreateObject("Profile").AddComponent<PlayerDataController>();
    });
    engine->LoadSceneNow("Week");
    auto& profile = *engine->FindObjectOfType<PlayerDataController>();
    auto& ranks = *engine->FindObjectOfType<PlayerRanks>();
    const std::vector<Day> week{{6000, 3, 0}, {8200, 4, 1500}, {4300, 5, 0},  {10500, 3, 2000},
                                {7600, 4, 0}, {9100, 5, 0},    {5200, 2, 800}};

    // Close to the top of the first rank, so the week ranks up on the way.
    profile.UpdateUserTotalExp(3000);
    int rank = profile.GetAvatarRankIndex();
    float total = static_cast<float>(profile.GetUserTotalExp());
    float energy = profile.GetAvatarCurrentEnergy();
    std::vector<Expected> expected;
    for (std::size_t i = 0; i < week.size(); ++i) {
        paso::CalendarClock::SetOffsetSeconds(-static_cast<std::int64_t>(week.size() - i) * 86400);
        Expected day;
        for (const bool first : {true, false}) {
            const int steps = first ? week[i].steps : week[i].secondUploadSteps;
            if (!first && steps == 0) continue;
            const auto& row = ranks.ranks.at(rank);
            const float R = static_cast<float>(rank), S = static_cast<float>(row.slots);
            const float r = first ? static_cast<float>(week[i].sleep) : 0.0f;
            float exp = (r / 5.0f * (32.0f * R + 32.0f)) * (first ? 1.0f : 0.0f) +
                        ((R + 1.0f) * 0.05f + 0.05f) * 0.25f * static_cast<float>(steps);
            float gain =
                (first ? S * 0.5f * r / 5.0f : 0.0f) + static_cast<float>(steps) / ((8000.0f / S) * 0.5f);
            const float before = std::min(energy, S);
            const float after = std::min(before + gain, S);
            day.exp += exp;
            day.energy += after - before;
            energy = before + gain;
            if (total + exp > static_cast<float>(row.exp)) {
                total = total + exp - static_cast<float>(row.exp);
                ++rank;
            } else {
                total += exp;
            }
            day.rank = rank;

            WristData band;
            band.steps = steps;
            band.sleepData.sleepRating = first ? week[i].sleep : 0.0;
            profile.GetWristData(band, first);
            profile.CalculateAvatarValues();
        }
        expected.push_back(day);
    }
    ASSERT_GT(rank, 1) << "the week is long enough to rank up";

    // Today the parent opens the area: the last seven rows are the week, newest first.
    paso::CalendarClock::SetOffsetSeconds(0);
    auto& area = engine->CreateObject("ParentsArea").AddComponent<ParentsAreaBehaviour>();
    engine->Step();
    const auto& rows = area.Rows();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_FALSE(rows[0].progressKnown) << "nothing was converted today";
    for (std::size_t i = 0; i < week.size(); ++i) {
        const auto& row = rows[week.size() - i];
        const auto& e = expected[i];
        SCOPED_TRACE("day " + row.day);
        ASSERT_TRUE(row.progressKnown);
        EXPECT_NEAR(row.exp, e.exp, 0.01);
        EXPECT_NEAR(row.energy, e.energy, 0.001);
        EXPECT_EQ(row.rank, ranks.ranks.at(e.rank).rank);
        EXPECT_EQ(row.steps, week[i].steps + week[i].secondUploadSteps)
            << "the backend is away: the converted steps";
        EXPECT_DOUBLE_EQ(row.sleepRating, week[i].sleep) << "the night is the one paid with the first upload";
    }
}

TEST(ProgressRulesText, TheWordsCarryTheNumbersOfTheRules) {
    // Rank key 2 ("D", 5 slots): 1,000 steps give ((2 + 1) × 0.05 + 0.05) × 0.25 × 1000 = 50 experience
    // and 1000 / (8000 / 5 × 0.5) = 1.25 energy; a five-star night 5 / 5 × (32 × 2 + 32) = 96.
    const std::string text = ProgressRules::Explanation(2, "D", 5, 9335);
    for (const char* part : {"rango D", "1.000 pasos dan 50 puntos", "1,3 de energía",
                             "una carga cada 800 pasos", "96 puntos", "5 cargas", "9.335 puntos"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    }
}

}  // namespace
