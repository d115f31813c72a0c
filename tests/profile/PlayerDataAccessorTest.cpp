/*
 * Checks a player's profile through its accessors: which calls write the file, which add and which
 * set, what limits lists, inventory and energy keep, and when pausing or quitting saves. A test
 * gets the controller from Start(), changes the record in memory, and then looks at the getters or
 * compares the file's text from Read() with Inspect(), the text of the record as it stands.
 * Changing the record and saving it are separate steps, so a file that lags behind memory is often
 * the expected result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ProfileScene.h"
#include "platform/Log.h"

using namespace paso::game;

namespace profile_test {
namespace {

using paso::Log;
using Accessors = ProfileScene;
using Op = std::function<void(PlayerDataController&)>;

// Only the operations that promise a save may write the file: the others leave the file at the
// last save even though the record in memory changed.
TEST_F(Accessors, OnlyTheSavingOperationsWriteTheFile) {
    // `saves` states whether the call must write the file by itself. GetAvatarCurrentEnergy
    // appears with both answers, because a read writes only when it has to correct the stored
    // value.
    const struct {
        const char* name;
        Op op;
        bool saves;
    } cases[] = {
        {"UpdateUserName", [](PlayerDataController& p) { p.UpdateUserName("Ana"); }, false},
        {"UpdateUserCoins", [](PlayerDataController& p) { p.UpdateUserCoins(-30); }, false},
        {"UpdateUserGems", [](PlayerDataController& p) { p.UpdateUserGems(3); }, false},
        {"UpdateAvatarHair", [](PlayerDataController& p) { p.UpdateAvatarHair(2); }, false},
        {"UpdateAvatarCurrentEnergy", [](PlayerDataController& p) { p.UpdateAvatarCurrentEnergy(6.5f); },
         false},
        {"UpdateMedalConditionSteps", [](PlayerDataController& p) { p.UpdateMedalConditionSteps(10); },
         false},
        {"UpdateMedalConditionBeatedRodiri",
         [](PlayerDataController& p) { p.UpdateMedalConditionBeatedRodiri(); }, false},
        {"AddItemToHairStyles", [](PlayerDataController& p) { p.AddItemToHairStyles(3); }, false},
        {"AddItemToEquipment", [](PlayerDataController& p) { p.AddItemToEquipment(3); }, false},
        {"UpdateMapLevels",
         [](PlayerDataController& p) {
             p.UpdateMapLevels({3, 1, 2});
         },
         false},
        {"AddReward", [](PlayerDataController& p) { p.AddReward("c-1"); }, false},
        {"AddMedal", [](PlayerDataController& p) { p.AddMedal(4); }, false},
        {"UpdateConfigurationMusicVolume",
         [](PlayerDataController& p) { p.UpdateConfigurationMusicVolume(0.5f); }, false},
        {"GetWristData", [](PlayerDataController& p) { p.GetWristData(WristData{}, true); }, false},
        {"GetAvatarCurrentEnergy in range",
         [](PlayerDataController& p) {
             p.playerData->avatar.currentEnergy = 3.0f;
             EXPECT_EQ(p.GetAvatarCurrentEnergy(), 3.0f);
         },
         false},
        {"GetAvatarCurrentEnergy above the slots",
         [](PlayerDataController& p) {
             // 4.7 lies above the four slots of the starting rank, so the getter returns 4 and
             // saves the corrected record.
             p.playerData->avatar.currentEnergy = 4.7f;
             EXPECT_EQ(p.GetAvatarCurrentEnergy(), 4.0f);
         },
         true},
        {"GetAvatarCurrentEnergy below 0",
         [](PlayerDataController& p) {
             // The lower end works the same way: a negative value is raised to 0 and saved.
             p.playerData->avatar.currentEnergy = -0.2f;
             EXPECT_EQ(p.GetAvatarCurrentEnergy(), 0.0f);
         },
         true},
        {"UpdateAvatarRankIndex", [](PlayerDataController& p) { p.UpdateAvatarRankIndex(2); }, true},
        {"AddItemToInventory", [](PlayerDataController& p) { p.AddItemToInventory(5, 1); }, true},
        {"UpdateInventoryItem", [](PlayerDataController& p) { p.UpdateInventoryItem(5, 1); }, true},
        {"RemoveInventoryItem of an item not owned",
         [](PlayerDataController& p) { p.RemoveInventoryItem(9); }, true},
        {"SavePlayerData", [](PlayerDataController& p) { p.SavePlayerData(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A first start: a backup left beside a missing file would be restored.
        paso::Files::Remove(File());
        // Both removals must come before Start(), which then begins with a new profile and leaves
        // kFreshProfile in the file.
        paso::Files::Remove(File(".bak"));
        PlayerDataController& profile = Start();
        // An unsaved change that only a save can carry into the file.
        profile.playerData->team = "unsaved";
        c.op(profile);
        // After a saving call the file must equal the whole record, the changed team included, so
        // writing just the touched field would fail. After the other calls it must still be the
        // fresh text.
        EXPECT_EQ(Read(), c.saves ? profile.Inspect() : kFreshProfile);
    }
}

// "Update" adds on balances and counters and sets everything else.
TEST_F(Accessors, UpdateAddsToCountersAndSetsTheRest) {
    // Calling an update twice separates adding from setting: 3 gems twice give 6, while a total
    // experience of 7 set twice stays 7. Coins end at 114 because a new profile already holds 100,
    // plus 2 × 7.
    const struct {
        const char* name;
        Op update;
        std::function<std::int64_t(const PlayerDataController&)> get;
        std::int64_t afterTwice;
    } cases[] = {
        {"coins", [](PlayerDataController& p) { p.UpdateUserCoins(7); },
         [](auto& p) { return p.GetUserCoins(); }, 114},
        {"gems", [](PlayerDataController& p) { p.UpdateUserGems(3); },
         [](auto& p) { return p.GetUserGems(); }, 6},
        {"steps", [](PlayerDataController& p) { p.UpdateMedalConditionSteps(3000); },
         [](auto& p) { return p.GetMedalConditionSteps(); }, 6000},
        {"levels played", [](PlayerDataController& p) { p.UpdateMedalConditionLevelsPlayed(); },
         [](auto& p) { return p.GetMedalConditionLevelsPlayed(); }, 2},
        {"beated enemies", [](PlayerDataController& p) { p.UpdateMedalConditionBeatedEnemies(); },
         [](auto& p) { return p.GetMedalConditionBeatedEnemies(); }, 2},
        {"beated Zorariz", [](PlayerDataController& p) { p.UpdateMedalConditionBeatedZorariz(); },
         [](auto& p) { return p.GetMedalConditionBeatedZorariz(); }, 2},
        {"beated Vivired", [](PlayerDataController& p) { p.UpdateMedalConditionBeatedVivired(); },
         [](auto& p) { return p.GetMedalConditionBeatedVivired(); }, 2},
        {"collected medals", [](PlayerDataController& p) { p.UpdateMedalConditionCollectedMedals(); },
         [](auto& p) { return p.GetMedalConditionCollectedMedals(); }, 2},
        {"total exp", [](PlayerDataController& p) { p.UpdateUserTotalExp(7); },
         [](auto& p) { return p.GetUserTotalExp(); }, 7},
        {"account status", [](PlayerDataController& p) { p.UpdateUserAccountStatus(1); },
         [](auto& p) { return p.GetUserAccountStatus(); }, 1},
        {"map level", [](PlayerDataController& p) { p.UpdateMapCurrentLevel(4); },
         [](auto& p) { return p.GetMapCurrentLevel(); }, 4},
        {"item slot", [](PlayerDataController& p) { p.UpdateAvatarItem(5); },
         [](auto& p) { return p.GetAvatarItemSlot(); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataController& profile = Start();
        c.update(profile);
        c.update(profile);
        EXPECT_EQ(c.get(profile), c.afterTwice);
    }
}

TEST_F(Accessors, BalancesAndCountersAtTheirLimits) {
    PlayerDataController& profile = Start();
    profile.playerData->coins = 20;
    profile.UpdateUserCoins(-30);
    EXPECT_EQ(profile.GetUserCoins(), -10) << "the store sets no lower bound";

    // This lies just below 2^32 = 4294967296. Adding 3000 passes it, and a 32-bit unsigned counter
    // would wrap to 2704.
    profile.playerData->medalConditions.steps = 4294967000;
    profile.UpdateMedalConditionSteps(3000);
    EXPECT_EQ(profile.GetMedalConditionSteps(), 4294970000) << "the step total needs 64 bits";

    // Wrapping around would turn a rich player poor; the balance stops at the limit instead.
    profile.playerData->coins = INT_MAX - 1;
    // The plain sum would be 4 past INT_MAX. Signed overflow is undefined in C++, so the limit has
    // to be applied without first adding in int.
    profile.UpdateUserCoins(5);
    EXPECT_EQ(profile.GetUserCoins(), INT_MAX);
    // The mirror case: INT_MIN + 1 - 5 would fall 4 below the lowest int, so the balance stops
    // there.
    profile.playerData->gems = INT_MIN + 1;
    profile.UpdateUserGems(-5);
    EXPECT_EQ(profile.GetUserGems(), INT_MIN);
}

TEST_F(Accessors, OwnedListsHoldEachIdOnce) {
    PlayerDataController& profile = Start();
    // The second round repeats the same ids and must change nothing.
    for (int i = 0; i < 2; ++i) {
        profile.AddItemToHairStyles(3);
        profile.AddItemToEquipment(0);
        profile.AddReward("c-1");
        profile.AddMedal(2);
    }
    // Two entries, since a new profile already owns one hair style; the added 3 comes after it.
    ASSERT_EQ(profile.GetHairStylesList().size(), 2u);
    EXPECT_EQ(profile.GetHairStylesList()[1].itemID, 3);
    EXPECT_EQ(profile.GetEquipmentList().size(), 1u);
    EXPECT_EQ(profile.GetRewards(), std::vector<std::string>{"c-1"});
    EXPECT_EQ(profile.GetMedals(), std::vector<std::int32_t>{2});
}

TEST_F(Accessors, InventoryRules) {
    PlayerDataController& profile = Start();
    // Flattens the list to (id, quantity) pairs, which compare directly and keep the list's order.
    const auto items = [&] {
        std::vector<std::pair<int, int>> out;
        for (const auto& i : profile.GetInventoryList()) out.emplace_back(i.itemID, i.quantity);
        return out;
    };
    using Items = std::vector<std::pair<int, int>>;
    // The steps run on one profile, so each expected list builds on the step before and their
    // order matters. Quantities add up: item 5 goes 1, 2, 1 and then 3, while a negative amount
    // consumes. Updating an item that is not owned adds it with the given amount, and removing
    // drops the entry even at a count of 3.
    const struct {
        const char* name;
        Op op;
        Items after;
    } steps[] = {
        {"add 5", [](PlayerDataController& p) { p.AddItemToInventory(5, 1); }, {{5, 1}}},
        {"add 5 again", [](PlayerDataController& p) { p.AddItemToInventory(5, 1); }, {{5, 2}}},
        {"consume one", [](PlayerDataController& p) { p.UpdateInventoryItem(5, -1); }, {{5, 1}}},
        {"update an item not owned",
         [](PlayerDataController& p) { p.UpdateInventoryItem(8, 2); },
         {{5, 1}, {8, 2}}},
        {"add 5 twice more", [](PlayerDataController& p) { p.AddItemToInventory(5, 2); }, {{5, 3}, {8, 2}}},
        {"remove 5 whatever its count", [](PlayerDataController& p) { p.RemoveInventoryItem(5); }, {{8, 2}}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.op(profile);
        EXPECT_EQ(items(), s.after);
        // Each of these calls saves at once, so the file matches memory after every step.
        EXPECT_EQ(Read(), profile.Inspect());
    }
    // The mark limits the search to messages logged from here on, so an earlier one cannot satisfy
    // the check.
    const std::size_t mark = Log::Mark();
    // Holds back what the call prints to standard error, as the message is expected here.
    testing::internal::CaptureStderr();
    profile.RemoveInventoryItem(5);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Log::ContainsSince(mark, "item not found"));
    EXPECT_EQ(items(), (Items{{8, 2}}));
}

// The getters hand out the profile's own lists; the level list is copied in.
TEST_F(Accessors, LiveLists) {
    PlayerDataController& profile = Start();
    std::vector<std::int32_t> levels{3, 1, 2};
    profile.UpdateMapLevels(levels);
    // Growing the source after the call shows that the profile took a copy.
    levels.push_back(9);
    EXPECT_EQ(profile.GetMapLevels(), (std::vector<std::int32_t>{3, 1, 2}));

    // These three changes go through the returned references. A getter returning a copy would lose
    // them, and the saved text below would lack them.
    profile.GetMapLevels().push_back(4);
    profile.GetInventoryList().push_back({7, 1});
    profile.GetMapCurrentGeneratedSections() = {2, 0};
    profile.SavePlayerData();
    const std::string saved = *Read();
    // The searched text spans two neighbouring keys, so the order of the fields and the spacing
    // are checked along with the values.
    EXPECT_NE(saved.find(R"("levels":[3,1,2,4],"currentLevelSections":[2,0])"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("inventory":[{"itemID":7,"quantity":1}])"), std::string::npos) << saved;
}

// A new profile (the sign-up makes one mid-session) or a reload is put in place of the old record, so
// lists handed out before stay the profile's own instead of dangling.
TEST_F(Accessors, ListsStayLiveAcrossANewProfile) {
    PlayerDataController& profile = Start();
    // These are the addresses of the lists themselves, not of their elements. They stay the same
    // only if new contents are assigned into the existing record instead of a new record taking
    // its place.
    const auto* inventory = &profile.GetInventoryList();
    const auto* levels = &profile.GetMapLevels();
    profile.CreatePlayerData();
    EXPECT_EQ(&profile.GetInventoryList(), inventory);
    EXPECT_EQ(&profile.GetMapLevels(), levels);
    profile.LoadLocalFiles();
    EXPECT_EQ(&profile.GetInventoryList(), inventory);
    EXPECT_EQ(&profile.GetMapLevels(), levels);
}

// The energy limit is the current rank's slot count.
TEST_F(Accessors, EnergyStaysWithinTheRanksSlots) {
    // In these rows the slot count is the rank index plus 3: 3 at index 0, 4 at 1 and 9 at 6. NAN
    // has its own row because comparisons with it are false, so a clamp built on < and > alone
    // could let it through; it must be stored as 0.
    const struct {
        const char* name;
        int rank;
        float value;
        float stored;
    } cases[] = {
        {"above 4 slots", 1, 6.5f, 4.0f},  {"inside", 1, 2.5f, 2.5f},       {"exactly full", 1, 4.0f, 4.0f},
        {"below 0", 1, -1.0f, 0.0f},       {"not a number", 1, NAN, 0.0f},  {"9 slots at S", 6, 6.5f, 6.5f},
        {"above 9 slots", 6, 12.0f, 9.0f}, {"3 slots at F", 0, 3.5f, 3.0f},
    };
    PlayerDataController& profile = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rank has to be set first, because the limit comes from the current rank: with rank 1
        // still in place, the 6.5 meant for S would be cut to 4.
        profile.UpdateAvatarRankIndex(c.rank);
        profile.UpdateAvatarCurrentEnergy(c.value);
        // The field is read before the getter, which corrects bad values itself and would hide an
        // update that stored one unclamped.
        EXPECT_EQ(profile.playerData->avatar.currentEnergy, c.stored);
        EXPECT_EQ(profile.GetAvatarCurrentEnergy(), c.stored);
    }
}

TEST_F(Accessors, RankIndexMovesTheRankRowsAndTheMedalLetter) {
    PlayerDataController& profile = Start();
    // One call must move three things together: the current and next rank rows, the letter in the
    // medal conditions and the saved file.
    profile.UpdateAvatarRankIndex(3);
    EXPECT_EQ(Ranks().GetRank(), "C");
    EXPECT_EQ(Ranks().GetNextRank(), "B");
    EXPECT_EQ(profile.GetMedalConditionAvatarRank(), "C");
    EXPECT_NE(Read()->find(R"("avatarRank":"C")"), std::string::npos);

    // A restart puts the rows back from the saved key.
    Start();
    // The files are not removed before this second Start(), so the rank can come back from the
    // earlier save.
    EXPECT_EQ(Ranks().GetRank(), "C");
    EXPECT_EQ(Ranks().GetEnergySlots(), 6);
}

// Going to the background saves once however often the engine reports it; quitting saves.
TEST_F(Accessors, PauseAndQuitSave) {
    PlayerDataController& profile = Start();
    profile.UpdateUserCoins(1);
    engine->SetApplicationPaused(true);
    const std::string firstPause = profile.Inspect();
    EXPECT_EQ(Read(), firstPause);
    EXPECT_TRUE(profile.isPaused);

    // A change made while paused. The repeated pause must not write it, so the file stays at the
    // first pause's text.
    profile.UpdateUserCoins(1);
    engine->SetApplicationPaused(true);
    EXPECT_EQ(Read(), firstPause) << "a second pause without a resume saves again";

    engine->SetApplicationPaused(false);
    EXPECT_FALSE(profile.isPaused);
    EXPECT_EQ(Read(), firstPause) << "resuming does not save";
    // The resume in between makes this a new pause, so it saves the coin added during the first
    // one.
    engine->SetApplicationPaused(true);
    EXPECT_EQ(Read(), profile.Inspect());

    profile.UpdateUserCoins(1);
    // The engine is still paused here, so quitting has to save even though the pause already did,
    // or the last coin would be lost.
    engine->Quit();
    EXPECT_EQ(Read(), profile.Inspect());
}

}  // namespace
}  // namespace profile_test
