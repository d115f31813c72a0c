// The museum screen on a headless canvas: the medal pager, the tabs and claiming a medal.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "UiTestWorld.h"
#include "museum/MedalContainerHandler.h"
#include "museum/MedalsDisplayHandler.h"
#include "museum/MedalsHandler.h"
#include "museum/MuseumCanvasController.h"
#include "museum/MuseumTagsHandler.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "scenes/MuseumScreen.h"

namespace {

using namespace paso::game;

// The pictures name files under the test assets folder, because here the medals are shown on real
// cards.
ScriptableMedal Medal(int id, std::string key, int target, int reward = 10) {
    ScriptableMedal m;
    m.medalID = id;
    m.title = "Medalla " + std::to_string(id);
    m.rewardType = "Coins";
    m.rewardQuantity = reward;
    m.conditionType = std::move(key);
    m.conditionQuantity = target;
    m.iconSprite = "art/museum/medal_steps.svg";
    m.rewardSprite = "art/shell/icon_coin.svg";
    return m;
}

class MuseumScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        paso::Files::SetDataFolder(dir.Path());
        paso::Files::SetAssetsFolder(PASO_TEST_ASSETS);
    }
    void TearDown() override {
        // The world is destroyed while both folders are still set, so objects being torn down
        // never see them switched.
        world.reset();
        paso::Files::SetDataFolder(std::filesystem::path());
        paso::Files::SetAssetsFolder(std::filesystem::path());
    }

    // The profile, the medal handler with `medals`, and the museum on a canvas; the medal check runs
    // as the scene loader runs it before the museum opens.
    void Open(std::vector<ScriptableMedal> medals) {
        world = std::make_unique<paso::test::UiTestWorld>(1280, 720);
        paso::Engine& e = world->engine;
        e.RegisterScene("Museum", [medals](paso::Engine& engine) {
            engine.CreateObject("Ranks").AddComponent<PlayerRanks>();
            engine.CreateObject("Profile").AddComponent<PlayerDataController>();
            engine.CreateObject("Medals").AddComponent<MedalsHandler>().medals = medals;
            paso::GameObject& canvas = paso::UiBuilder::CreateCanvas(engine, "MainCanvas");
            paso::UiBuilder::CreateEventSystem(engine);
            MuseumScreen::Create(canvas.transform());
        });
        e.LoadSceneNow("Museum");
        // Runs before the first frame is stepped, so the cards are filled from medals whose met
        // flags are already set.
        e.FindObjectOfType<MedalsHandler>()->CheckCondition();
        // The pager reaches page 1 by itself over some frames; tests may touch cards and buttons
        // only after it has settled.
        StepUntil([this] { return Pager().pageNumber == 1 && !Pager().IsBusy(); });
    }

    template <class F>
    void StepUntil(F done, int frames = 600) {
        // The condition is tested before each step, so one that already holds costs no frames. The
        // limit keeps a state that never comes from hanging the run: 600 frames are 10 seconds at
        // the 60 a second that Seconds counts with.
        for (int i = 0; i < frames && !done(); ++i) world->engine.Step();
        ASSERT_TRUE(done()) << "not reached in " << frames << " frames";
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) world->engine.Step();
    }

    MedalsDisplayHandler& Pager() const { return *world->engine.FindObjectOfType<MedalsDisplayHandler>(); }
    PlayerDataController& Profile() const { return *world->engine.FindObjectOfType<PlayerDataController>(); }
    MuseumCanvasController& Hub() const { return *world->engine.FindObjectOfType<MuseumCanvasController>(); }
    MuseumTagsHandler& Tab(const char* name) const {
        return *world->engine.Find(name)->GetComponent<MuseumTagsHandler>();
    }
    paso::Button& PageButton(const char* name) const {
        return *world->engine.Find(name)->GetComponent<paso::Button>();
    }
    std::vector<int> ShownIds() const {
        std::vector<int> ids;
        // Slots without a card or without a medal are skipped, so a partly filled last page yields
        // only its real ids, in slot order.
        for (const auto& card : Pager().medals) {
            if (card && card->MedalData()) ids.push_back(card->MedalData()->MedalID());
        }
        return ids;
    }

    paso::test::TempFolder dir;
    std::unique_ptr<paso::test::UiTestWorld> world;
};

// Both ends are included: Range(17, 20) gives 17, 18, 19, 20.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// With eight cards to a page, 20 medals split into 8, 8 and 4. The previous button is dead on the
// first page and the next button on the last.
TEST_F(MuseumScreenTest, TwentyMedalsMakeThreePagesWithTheirButtons) {
    std::vector<ScriptableMedal> medals;
    for (int id = 1; id <= 20; ++id) medals.push_back(Medal(id, "Steps", id * 1000));
    Open(medals);
    struct Page {
        int number;
        bool previous, next;
        std::vector<int> ids;
    } pages[] = {
        {1, false, true, Range(1, 8)}, {2, true, true, Range(9, 16)}, {3, true, false, Range(17, 20)}};
    EXPECT_EQ(Pager().maxPages, 3);
    for (const auto& p : pages) {
        // Open has already brought up page 1, so only the later pages need a press.
        if (p.number > 1) {
            PageButton("NextButton").Press();
            StepUntil([&] {
                return Pager().pageNumber == p.number && !Pager().IsBusy() && !Pager().medals.empty();
            });
        }
        // One more frame after the pager settles, before the cards and buttons are read.
        world->engine.Step();
        EXPECT_EQ(ShownIds(), p.ids) << "page " << p.number;
        EXPECT_EQ(PageButton("PreviousButton").IsInteractable(), p.previous) << "page " << p.number;
        EXPECT_EQ(PageButton("NextButton").IsInteractable(), p.next) << "page " << p.number;
    }

    // Leaving for the coupons and coming back starts at page 1 again.
    Tab("RewardsTab").OnPress();
    // Page 0 means the pager has closed. The hub may still be changing panels then, and a tab
    // press during a change is ignored, so the test waits for both before it goes back.
    StepUntil([&] { return Pager().pageNumber == 0 && !Pager().IsBusy(); });
    StepUntil([&] { return !Hub().IsChangingPanel(); });
    Tab("MedalsTab").OnPress();
    StepUntil([&] { return Pager().pageNumber == 1 && !Pager().IsBusy() && !Pager().medals.empty(); });
    EXPECT_EQ(ShownIds(), Range(1, 8));
}

TEST_F(MuseumScreenTest, ATabPressDuringAnotherTabsOpeningDoesNothing) {
    Open({Medal(1, "Steps", 1000)});
    const paso::PointerEventData tap;
    Tab("RewardsTab").OnPointerClick(tap);
    // The second tap proves something only while the first change is still running, so the test
    // stops here if it is not.
    ASSERT_TRUE(Hub().IsChangingPanel());
    world->engine.Step();
    Tab("MedalsTab").OnPointerClick(tap);
    EXPECT_EQ(Hub().ActiveTag()->Name(), "Rewards");
    StepUntil([&] { return !Hub().IsChangingPanel(); });
    // The same tap that was ignored before now works, which shows that the running change blocked
    // it and not the tab itself.
    Tab("MedalsTab").OnPointerClick(tap);
    EXPECT_EQ(Hub().ActiveTag()->Name(), "Medals");
}

// Medal 1 has a goal of 0, so the check in Open marks it met at once; medal 2 needs 5000 steps and
// stays locked. Card names count from 0, so "Medal0" shows medal 1.
TEST_F(MuseumScreenTest, AClaimPaysOnceAndIsSavedWithItsReward) {
    Open({Medal(1, "Steps", 0, 25), Medal(2, "Steps", 5000)});
    const int coins = Profile().GetUserCoins();
    auto* card = world->engine.Find("Medal0")->GetComponent<MedalContainerHandler>();
    auto* locked = world->engine.Find("Medal1")->GetComponent<MedalContainerHandler>();
    EXPECT_FALSE(card->medalRequiremnet->gameObject().activeSelf()) << "a goal of 0 shows no number";
    EXPECT_EQ(locked->medalRequiremnet->text, "5000");
    EXPECT_TRUE(card->canTouch);
    EXPECT_FALSE(locked->canTouch) << "a medal still to earn does not open";

    const paso::PointerEventData tap;
    card->OnPointerClick(tap);
    // The claim button is live only once the opening animation plays.
    EXPECT_FALSE(card->claimButton->IsInteractable());
    // Waits for the card to accept presses; a press before that would not test the claim.
    StepUntil([&] { return card->canPressButton; });
    // Two presses in the same frame, a tap on the card and a late press half a second on are all
    // tried, and together they may pay the 25 coins only once.
    card->claimButton->Press();
    card->claimButton->Press();
    card->OnPointerClick(tap);
    Seconds(0.5f);
    card->claimButton->Press();

    EXPECT_EQ(Profile().GetUserCoins(), coins + 25);
    EXPECT_EQ(Profile().GetMedals(), std::vector<std::int32_t>{1});
    EXPECT_TRUE(card->MedalData()->ClaimedStatus());
    EXPECT_FALSE(card->canTouch);
    // The file is read directly, since the live profile could be right without having been saved.
    // The searches expect JSON written without spaces after the colons.
    const auto saved = paso::Files::ReadAll(dir.Path() / "PlayerData.json");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"medals\":[1]"), std::string::npos);
    EXPECT_NE(saved->find("\"coins\":" + std::to_string(coins + 25)), std::string::npos);
}

}  // namespace
