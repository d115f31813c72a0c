// Medal conditions, the walk that marks met medals, and the medal catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "museum/MedalsHandler.h"
#include "museum/ScriptableMedal.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

namespace {

using namespace paso::game;

// The sleep goal has its own parameter because it is fractional: the sleep cases pass 0 as the
// target and 4.0 as the sleep value. No pictures are set, since these tests draw nothing.
ScriptableMedal Medal(int id, std::string key, int target, double sleep = 0.0) {
    ScriptableMedal m;
    m.medalID = id;
    m.title = "Medalla " + std::to_string(id);
    m.rewardType = "Coins";
    m.rewardQuantity = 10;
    m.conditionType = std::move(key);
    m.conditionQuantity = target;
    m.sleepCondition = sleep;
    return m;
}

// A profile in a private folder, with the medal handler beside it.
class MedalScene : public ::testing::Test {
protected:
    void SetUp() override { paso::Files::SetDataFolder(dir.Path()); }
    void TearDown() override {
        // The engine is destroyed while the data folder still points at the private one, so its
        // shutdown cannot touch another folder.
        engine.reset();
        paso::Files::SetDataFolder(std::filesystem::path());
    }

    // (Re)starts the scene: the profile is read from the folder, the handler takes `medals`.
    PlayerDataController& Start(std::vector<ScriptableMedal> medals) {
        // Assigning a new engine destroys the previous one, so a profile reference from an earlier
        // Start dangles after this line. The folder stays, which is how a test plays a restart:
        // whatever was saved there is what the new scene finds.
        engine = std::make_unique<paso::Engine>();
        // The list is captured by value, so the scene builder does not depend on the caller's
        // vector, and the handler gets its own copy to sort and flag.
        engine->RegisterScene("Medals", [medals](paso::Engine& e) {
            e.CreateObject("Ranks").AddComponent<PlayerRanks>();
            e.CreateObject("Profile").AddComponent<PlayerDataController>();
            e.CreateObject("Medals").AddComponent<MedalsHandler>().medals = medals;
        });
        engine->LoadSceneNow("Medals");
        return *engine->FindObjectOfType<PlayerDataController>();
    }
    MedalsHandler& Handler() const { return *engine->FindObjectOfType<MedalsHandler>(); }
    // The id must be in the handler's list: a miss would dereference the end iterator. The
    // reference points into that list and is good only until the next Start.
    const ScriptableMedal& Find(int id) const {
        const auto& all = Handler().GetMedals();
        return *std::find_if(all.begin(), all.end(),
                             [id](const ScriptableMedal& m) { return m.MedalID() == id; });
    }

    paso::test::TempFolder dir;
    std::unique_ptr<paso::Engine> engine;
};

TEST_F(MedalScene, AMedalIsMetWhenItsCounterReachesOrPassesTheTarget) {
    // A counter that jumps past its target in one upload (12,000 steps past a 10,000-step goal)
    // earns the medal too: an exact comparison would never award it.
    struct Case {
        const char* name;
        ScriptableMedal medal;
        // Runs on a new profile and adds to its counters. The coin cases lean on the starting
        // balance: with a goal of 150, adding 100 is enough and adding 49 is not, which holds for
        // a start of 50 to 100.
        std::function<void(PlayerDataController&)> raise;
        bool met;
    } cases[] = {
        {"steps below", Medal(1, "Steps", 10000), [](auto& p) { p.UpdateMedalConditionSteps(9999); }, false},
        {"steps at", Medal(1, "Steps", 10000), [](auto& p) { p.UpdateMedalConditionSteps(10000); }, true},
        {"steps past", Medal(1, "Steps", 10000), [](auto& p) { p.UpdateMedalConditionSteps(12000); }, true},
        {"steps past 32 bits", Medal(1, "Steps", 10000),
         [](auto& p) { p.UpdateMedalConditionSteps(5'000'000'000); }, true},
        {"sleep below", Medal(1, "SleepRating", 0, 4.0),
         [](auto& p) { p.UpdateMedalConditionSleepRaiting(3.5); }, false},
        {"sleep at", Medal(1, "SleepRating", 0, 4.0),
         [](auto& p) { p.UpdateMedalConditionSleepRaiting(4.0); }, true},
        {"rank below", Medal(1, "AvatarRank", 3), [](auto& p) { p.UpdateAvatarRankIndex(2); }, false},
        {"rank past", Medal(1, "AvatarRank", 3), [](auto& p) { p.UpdateAvatarRankIndex(5); }, true},
        {"levels", Medal(1, "LevelsPlayed", 2),
         [](auto& p) {
             // Each call counts one level, so two calls just reach the goal of 2. The enemies case
             // below makes one call against the same goal and stays short.
             p.UpdateMedalConditionLevelsPlayed();
             p.UpdateMedalConditionLevelsPlayed();
         },
         true},
        {"enemies below", Medal(1, "BeatedEnemies", 2),
         [](auto& p) { p.UpdateMedalConditionBeatedEnemies(); }, false},
        {"Vivired", Medal(1, "BeatedVivired", 1), [](auto& p) { p.UpdateMedalConditionBeatedVivired(); },
         true},
        {"Rodiri", Medal(1, "BeatedRodiri", 1), [](auto& p) { p.UpdateMedalConditionBeatedRodiri(); }, true},
        {"Zorariz not yet", Medal(1, "BeatedZorariz", 1), [](auto&) {}, false},
        {"coins past", Medal(1, "CollectedCoins", 150), [](auto& p) { p.UpdateUserCoins(100); }, true},
        {"coins below", Medal(1, "CollectedCoins", 150), [](auto& p) { p.UpdateUserCoins(49); }, false},
        {"an unknown key is never met", Medal(1, "Jumps", 0), [](auto&) {}, false},
    };
    for (auto& c : cases) {
        // Without the file every case begins with a new profile; otherwise counters saved by one
        // case could carry into the next.
        std::filesystem::remove(dir.Path() / "PlayerData.json");
        PlayerDataController& profile = Start({});
        c.raise(profile);
        // The condition is asked directly with a medal and a profile, which is why the handler was
        // started with an empty list.
        EXPECT_EQ(MedalsHandler::Meets(c.medal, profile), c.met) << c.name;
    }
}

TEST_F(MedalScene, ClaimedMedalsAreNeverTestedAgainAndRestartsDoNotRecountTheCollection) {
    {
        PlayerDataController& profile = Start({});
        profile.AddMedal(1);
        profile.UpdateMedalConditionCollectedMedals();  // medal 1 was met on an earlier visit
        profile.UpdateMedalConditionSteps(150);
        // The next Start reads the profile from disk, so the claim, the collection count of 1 and
        // the 150 steps have to be in the file by now.
        profile.SavePlayerData();
    }
    // The ids are out of order on purpose, to show the sorting. Medal 1 asks for 100000 steps
    // while the profile has 150, so it can count as met only through its claim.
    const std::vector<ScriptableMedal> medals{Medal(3, "CollectedMedals", 2), Medal(1, "Steps", 100000),
                                              Medal(2, "Steps", 100)};
    PlayerDataController& profile = Start(medals);
    EXPECT_EQ(Handler().GetMedals().front().MedalID(), 1) << "sorted by id";
    EXPECT_TRUE(Find(1).ClaimedStatus());
    EXPECT_TRUE(Find(1).MeetsCondition()) << "a claimed medal counts as met and is not tested";

    // The walk goes by id. Medal 1 is claimed and passed over; medal 2 has 150 of 100 steps and
    // lifts the collection from 1 to 2; medal 3 asks for 2 collected, is met by that, and lifts it
    // to 3.
    Handler().CheckCondition();
    EXPECT_TRUE(Find(2).MeetsCondition());
    // Medal 3 comes later in the walk and sees medal 2, met in the same walk.
    EXPECT_TRUE(Find(3).MeetsCondition());
    EXPECT_EQ(profile.GetMedalConditionCollectedMedals(), 3);
    // Medals 2 and 3 already carry their met flag, so the walk must not add them to the count of 3
    // again.
    Handler().CheckCondition();
    EXPECT_EQ(profile.GetMedalConditionCollectedMedals(), 3) << "a second visit counts nothing again";
    profile.SavePlayerData();

    // After a restart the unclaimed medals are met again, but the collection was counted already.
    PlayerDataController& again = Start(medals);
    // The met flag of an unclaimed medal does not survive the restart; only the walk sets it
    // again. The saved count does survive, so setting the flag anew must not raise it.
    EXPECT_FALSE(Find(2).MeetsCondition());
    Handler().CheckCondition();
    EXPECT_TRUE(Find(2).MeetsCondition());
    EXPECT_EQ(again.GetMedalConditionCollectedMedals(), 3);
}

TEST_F(MedalScene, AnotherPlayersProfileStartsTheFlagsAgain) {
    PlayerDataController& profile = Start({Medal(1, "Steps", 100)});
    profile.UpdateUserEmail("ana@example.com");
    profile.UpdateMedalConditionSteps(500);
    Handler().CheckCondition();
    ASSERT_TRUE(Find(1).MeetsCondition());
    // A sign-up in the same run brings a new player with no steps.
    profile.UpdateUserEmail("luis@example.com");
    // The update adds its argument, so -500 takes the counter from 500 back to 0, below the goal
    // of 100. A flag kept from the first player would then show up in the check.
    profile.UpdateMedalConditionSteps(-500);
    Handler().CheckCondition();
    EXPECT_FALSE(Find(1).MeetsCondition());
}

// The home screen's museum button shows a mark while a medal is met and not claimed; it only reads,
// so a medal met since the last museum visit counts before the walk has marked it.
TEST_F(MedalScene, AMedalIsReadyToClaimWhenMetAndNotClaimed) {
    // Medal 1 asks for 100000 steps and medal 2 for 100. So 150 steps meet medal 2 alone, and
    // claiming it leaves nothing ready, while 150000 steps meet both and medal 1 is still ready
    // after medal 2 is claimed.
    const struct {
        const char* name;
        int steps;
        std::vector<int> claimed;
        bool walked;
        bool ready;
    } cases[] = {
        {"nothing met", 50, {}, false, false},
        {"met, before the museum's walk", 150, {}, false, true},
        {"met and walked", 150, {}, true, true},
        {"met and claimed", 150, {2}, true, false},
        {"one claimed, another met", 150000, {2}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataController& profile = Start({Medal(1, "Steps", 100000), Medal(2, "Steps", 100)});
        profile.UpdateMedalConditionSteps(c.steps);
        // The claims arrive after the handler has started, so its answer cannot rest on what the
        // profile held at the start.
        for (int id : c.claimed) profile.AddMedal(id);
        if (c.walked) Handler().CheckCondition();
        EXPECT_EQ(Handler().AnyReadyToClaim(), c.ready);
    }
}

class MedalCatalogue : public ::testing::Test {
protected:
    // The catalogue and the pictures it names are looked up under the assets folder, not the data
    // folder the scene tests above replace.
    void SetUp() override { paso::Files::SetAssetsFolder(dir.Path()); }
    void TearDown() override { paso::Files::SetAssetsFolder(std::filesystem::path()); }
    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the catalogue is loaded. Writing the same name again replaces the old content.
        std::ofstream(dir.Path() / name) << text;
    }
    paso::test::TempFolder dir;
};

TEST_F(MedalCatalogue, AFaultyCatalogueIsAnErrorNamingTheFileAndTheField) {
    // Loading checks that the named pictures exist, so even the good case needs this stub file.
    Write("art/m.svg", "<svg/>");
    // One valid record, from which most faulty cases are made by swapping a single five-letter
    // piece. The replacement hits the first match only: "m.svg" occurs first in iconSprite, so
    // that is the field the error must name, and rewardSprite stays valid.
    const std::string good =
        R"({"medalID":1,"title":"A","rewardType":"Coins","rewardQuantity":5,"rank":"","iconSprite":"art/m.svg",)"
        R"("rewardSprite":"art/m.svg","conditionType":"Steps","conditionQuantity":10,"sleepCondition":0})";
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: loads
    } cases[] = {
        {"good", R"({"medals":[)" + good + "]}", ""},
        {"repeated id", R"({"medals":[)" + good + "," + good + "]}", "medals[1].medalID 1 is repeated"},
        {"unknown key", R"({"medals":[)" + std::string(good).replace(good.find("Steps"), 5, "Jumps") + "]}",
         "medals[0].conditionType"},
        {"missing picture",
         R"({"medals":[)" + std::string(good).replace(good.find("m.svg"), 5, "x.svg") + "]}",
         "medals[0].iconSprite art/x.svg"},
        {"reward type", R"({"medals":[)" + std::string(good).replace(good.find("Coins"), 5, "Stars") + "]}",
         "medals[0].rewardType"},
        {"wrong type", R"({"medals":[{"medalID":"one"}]})", "medals[0].medalID"},
        {"not JSON", "{", "data/medals.json: "},
    };
    for (const auto& c : cases) {
        Write("data/medals.json", c.text);
        // Declared inside the loop so that a message from one case cannot pass for the result of
        // the next.
        std::string error;
        const auto medals = ScriptableMedal::LoadCatalogue("data/medals.json", error);
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(medals.size(), 1u) << c.name;
        } else {
            // One fault drops the whole list: in the repeated id case the first record is sound,
            // yet nothing is returned.
            EXPECT_TRUE(medals.empty()) << c.name;
            EXPECT_NE(error.find("data/medals.json"), std::string::npos) << c.name << ": " << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
    std::string error;
    EXPECT_TRUE(ScriptableMedal::LoadCatalogue("data/none.json", error).empty());
    EXPECT_NE(error.find("data/none.json"), std::string::npos);
}

TEST(ShippedMedals, TwentyOrMoreMedalsCoverEveryConditionKey) {
    paso::Files::SetAssetsFolder(PASO_TEST_ASSETS);
    std::string error;
    const auto medals = ScriptableMedal::LoadCatalogue(MedalsHandler::kCatalogue, error);
    // Reset before the assertions, because a failing ASSERT returns at once and would leave the
    // shipped assets folder set for later tests.
    paso::Files::SetAssetsFolder(std::filesystem::path());
    ASSERT_EQ(error, "");
    EXPECT_GE(medals.size(), 20u);
    std::set<std::string> keys;
    for (const auto& m : medals) keys.insert(m.ConditionType());
    // The loop runs over the keys the code knows, so adding a key there makes this test fail until
    // a shipped medal uses it.
    for (const auto& key : ScriptableMedal::ConditionKeys()) EXPECT_TRUE(keys.count(key)) << key;
}

}  // namespace
