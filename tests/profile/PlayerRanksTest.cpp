/*
 * Checks the rank table of PlayerRanks and the lookups over it: first the experience rule on its
 * own, then the seven rows built from it, then the current and next row picked by an index. The
 * rows tie to the rule by an offset of one, so key 0 holds the level 1 result, 1037, and key 6 the
 * level 7 result, 174692.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "profile/PlayerRanks.h"

using namespace paso::game;

namespace {

// The thresholds are the rule's output in single precision; a double computation or a changed
// constant shifts some of them.
TEST(PlayerRanks, LevelExperienceFollowsTheSinglePrecisionRule) {
    // Level 8 (344741) has no row in the table; it only extends the check of the rule.
    const std::int64_t expected[] = {0, 1037, 3713, 9335, 20699, 43271, 87691, 174692, 344741};
    for (int level = 0; level <= 8; ++level) {
        EXPECT_EQ(PlayerRanks::CalculateLevelExp(level), expected[level]) << "level " << level;
    }
}

TEST(PlayerRanks, TableHoldsTheSevenRows) {
    const struct {
        int key;
        const char* rank;
        std::int32_t slots;
        std::int64_t exp;
    } rows[] = {{0, "F", 3, 1037},  {1, "E", 4, 3713},  {2, "D", 5, 9335},  {3, "C", 6, 20699},
                {4, "B", 7, 43271}, {5, "A", 8, 87691}, {6, "S", 9, 174692}};
    const PlayerRanks ranks;
    ASSERT_EQ(ranks.ranks.size(), 7u);
    for (const auto& row : rows) {
        ASSERT_TRUE(ranks.ranks.contains(row.key)) << "key " << row.key;
        const PlayerRanks::RankProperties& p = ranks.ranks.at(row.key);
        EXPECT_EQ(p.rank, row.rank) << "key " << row.key;
        EXPECT_EQ(p.slots, row.slots) << "key " << row.key;
        EXPECT_EQ(p.exp, row.exp) << "key " << row.key;
    }
}

// At "S" and outside the table the missing rows read as empty instead of reaching past the map.
TEST(PlayerRanks, CurrentAndNextRows) {
    const struct {
        int index;
        const char* rank;
        const char* next;
        std::int32_t slots;
        std::int64_t maxExp;
        bool hasCurrent;
        bool hasNext;
    } cases[] = {
        {1, "E", "D", 4, 3713, true, true},   {0, "F", "E", 3, 1037, true, true},
        {6, "S", "", 9, 174692, true, false}, {7, "", "", 0, 0, false, false},
        {-1, "", "F", 0, 0, false, true},     {INT_MAX, "", "", 0, 0, false, false},
    };
    // One object serves all cases, so a lookup must also clear what the one before it set: index 7
    // comes right after "S" and must leave no current row. INT_MAX is there because adding one to
    // it to find the next row would overflow an int.
    PlayerRanks ranks;
    for (const auto& c : cases) {
        ranks.SetRankProperties(c.index);
        EXPECT_EQ(ranks.GetRank(), c.rank) << "index " << c.index;
        EXPECT_EQ(ranks.GetNextRank(), c.next) << "index " << c.index;
        EXPECT_EQ(ranks.GetEnergySlots(), c.slots) << "index " << c.index;
        EXPECT_EQ(ranks.GetMaxExp(), c.maxExp) << "index " << c.index;
        EXPECT_EQ(ranks.currentRank.has_value(), c.hasCurrent) << "index " << c.index;
        EXPECT_EQ(ranks.nextRank.has_value(), c.hasNext) << "index " << c.index;
    }
}

}  // namespace
