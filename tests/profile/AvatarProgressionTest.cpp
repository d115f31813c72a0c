#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "UiTestWorld.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "profile/AddEnergyDebugger.h"
#include "profile/AvatarProgressionHandler.h"
#include "profile/AvatarProgressionInfo.h"
#include "profile/AvatarProgressionPanel.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "shell/ScenesController.h"

using namespace paso::game;

namespace {

// What the profile holds before the day is converted, and the day itself.
struct Before {
    int rank = 1;
    int totalExp = 0;
    float energy = 1.5f;
    std::int32_t steps = 8000;
    bool firstTime = false;
    double sleepRating = 0.0;
    // False: the band never handed a day over.
    bool handedOver = true;
};

// The progress screen over a private data folder: the profile, the rank table, the scene loader and a
// canvas with the progress panel. Showing the panel runs the conversion.
class ProgressScreen : public ::testing::Test {
protected:
    void SetUp() override {
        paso::Files::SetDataFolder(dir.Path());
        world = std::make_unique<paso::test::UiTestWorld>(1920, 1080);
        world->engine.RegisterScene("TitleScreen", [](paso::Engine&) {});
        world->engine.RegisterScene("Progress", [](paso::Engine& e) {
            e.CreateObject("Ranks").AddComponent<PlayerRanks>();
            e.CreateObject("Profile").AddComponent<PlayerDataController>();
            e.CreateObject("Scenes").AddComponent<ScenesController>();
            paso::GameObject& canvas = paso::UiBuilder::CreateCanvas(e);
            AvatarProgressionPanel::Create(canvas.transform());
        });
        world->engine.LoadSceneNow("Progress");
    }
    void TearDown() override {
        world.reset();
        paso::Files::SetDataFolder(std::filesystem::path());
    }

    PlayerDataController& Profile() const { return *world->engine.FindObjectOfType<PlayerDataController>(); }
    paso::GameObject& Panel() const { return *world->engine.Find(AvatarProgressionPanel::kPanelName, true); }
    AvatarProgressionHandler& Display() const { return *Panel().GetComponent<AvatarProgressionHandler>(); }
    // An object of the panel by its path below the panel's picture.
    paso::GameObject& Part(const std::string& path) const {
        paso::Transform* t = Panel().transform().Find("Panel/" + path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    std::string Label(const char* path) const { return Part(path).GetComponent<paso::Text>()->text; }

    // Sets the profile up as `b` says and shows the panel; the conversion runs in the next frame.
    void Show(const Before& b) {
        PlayerDataController& p = Profile();
        p.UpdateAvatarRankIndex(b.rank);
        p.UpdateUserTotalExp(b.totalExp);
        p.playerData->avatar.currentEnergy = b.energy;
        if (b.handedOver) {
            WristData day;
            day.steps = b.steps;
            day.sleepData.sleepRating = b.sleepRating;
            p.GetWristData(day, b.firstTime);
        }
        Panel().SetActive(true);
        world->engine.Step();
    }
    void RunFrames(int n) { world->engine.RunFrames(n); }
    PlayerDataController::PlayerData SavedProfile() const {
        PlayerDataController::PlayerData saved;
        const auto text = paso::Files::ReadAll(dir.Path() / PlayerDataController::kFileName);
        EXPECT_TRUE(text && paso::Json::Read(*text, saved).ok);
        return saved;
    }
    float Width(const char* path) const { return Part(path).GetComponent<paso::RectTransform>()->size().x; }

    paso::test::TempFolder dir;
    std::unique_ptr<paso::test::UiTestWorld> world;
};

// The conversion's numbers in single precision, the rank raised with the remainder, the top of "S"
// and days that must not count: an unfilled record, a bad sleep score, a stored energy past the slots.
TEST_F(ProgressScreen, ConversionTable) {
    const struct {
        const char* name;
        Before before;
        std::int32_t newExp, remainingExp;
        float newEnergy;
        int rank, totalExp;
        float storedEnergy;
    } cases[] = {
        {"steps only", {}, 300, 0, 4.0f, 1, 300, 9.5f},
        {"first upload with a perfect night",
         {.firstTime = true, .sleepRating = 5.0},
         364,
         0,
         4.0f,
         1,
         364,
         11.5f},
        {"experience past the rank", {.totalExp = 3600}, 3713, 187, 4.0f, 2, 187, 9.5f},
        {"nothing done", {.steps = 0}, 0, 0, 1.5f, 1, 0, 1.5f},
        {"energy already full", {.energy = 4.0f}, 300, 0, 4.0f, 1, 300, 12.0f},
        {"sleep counts only on the first upload", {.sleepRating = 5.0}, 300, 0, 4.0f, 1, 300, 9.5f},
        {"top of S", {.rank = 6, .totalExp = 174600, .energy = 2.0f}, 174692, 0, 9.0f, 6, 174692, 20.0f},
        // 0.35 × 0.25 × 9 000 000 = 787 500 on top of 87 600: the remainder would pass the top of "S".
        {"into S with more than S holds",
         {.rank = 5, .totalExp = 87600, .energy = 0.0f, .steps = 9000000},
         87691,
         174692,
         8.0f,
         6,
         174692,
         18000.0f},
        {"a record the band never filled", {.steps = WristData{}.steps}, 0, 0, 1.5f, 1, 0, 1.5f},
        {"no day handed over", {.handedOver = false}, 0, 0, 1.5f, 1, 0, 1.5f},
        {"a negative sleep score takes nothing",
         {.steps = 0, .firstTime = true, .sleepRating = -5.0},
         0,
         0,
         1.5f,
         1,
         0,
         1.5f},
        {"stored energy past the slots starts at the slots", {.energy = 9.5f}, 300, 0, 4.0f, 1, 300, 12.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Show(c.before);
        const AvatarProgressionHandler& d = Display();
        EXPECT_EQ(d.exp, c.before.totalExp);
        EXPECT_EQ(d.newExp, c.newExp);
        EXPECT_EQ(d.remainingExp, c.remainingExp);
        EXPECT_FLOAT_EQ(d.newEnergy, c.newEnergy);
        const PlayerDataController::PlayerData saved = SavedProfile();
        EXPECT_EQ(saved.avatar.rank, c.rank);
        EXPECT_EQ(saved.totalExp, c.totalExp);
        EXPECT_FLOAT_EQ(saved.avatar.currentEnergy, c.storedEnergy);
    }
}

// Days whose experience lands on a whole number only when every step is rounded on its own: a fused
// multiply-add gives one less (118 instead of 119), so a device built that way would disagree.
TEST_F(ProgressScreen, TruncatedExperienceIsTheSameOnEveryCompiler) {
    const struct {
        int rank;
        double sleepRating;
        std::int32_t steps;
        int totalExp;
    } cases[] = {
        {2, 4.5, 652, 119},
        {2, 4.5, 832, 128},
        {5, 3.5, 1104, 231},
        {5, 4.5, 2128, 359},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rank) + " " + std::to_string(c.steps));
        TearDown();
        SetUp();
        Show({.rank = c.rank,
              .totalExp = 0,
              .steps = c.steps,
              .firstTime = true,
              .sleepRating = c.sleepRating});
        EXPECT_EQ(SavedProfile().totalExp, c.totalExp);
        EXPECT_EQ(Display().newExp, c.totalExp);
    }
}

// Opening a second progress screen before the next upload must not count the same day again.
TEST_F(ProgressScreen, TheDayCountsOnce) {
    Show({});
    Profile().CalculateAvatarValues();
    EXPECT_EQ(SavedProfile().totalExp, 300);
}

// The picture starts at the old rank, fills the bar, moves to "D" and refills to 187 / 9335, then
// fills the energy to the old rank's four slots.
TEST_F(ProgressScreen, RankUpAnimatesFromTheOldRankToTheNew) {
    Show({.totalExp = 3600});
    EXPECT_EQ(Label("CurrentRank/Letter"), "E");
    EXPECT_EQ(Label("NextRank/Letter"), "D");
    EXPECT_EQ(Label("ExpText"), "3600 / 3713");
    const float whole = Width("ExpBar");
    EXPECT_NEAR(Width("ExpBar/Fill"), 3600.0f / 3713.0f * whole, 0.01f);

    // 3 units a frame: the old bar's last 3% fills in a few frames, then the rank changes.
    bool sawFull = false;
    for (int frame = 0; frame < 60 && Display().shownRank == 1; ++frame) {
        RunFrames(1);
        sawFull = sawFull || Label("ExpText") == "3713 / 3713";
    }
    EXPECT_TRUE(sawFull);
    EXPECT_EQ(Label("CurrentRank/Letter"), "D");
    EXPECT_EQ(Label("NextRank/Letter"), "C");

    // 3 units a frame over two and a half slots of an 820-unit bar.
    const auto done = [this] {
        return Label("EnergyText") == "100 / 100" &&
               Display().slots.back()->color == Display().enabledSlotColor;
    };
    for (int frame = 0; frame < 1200 && !done(); ++frame) RunFrames(1);
    EXPECT_NEAR(Width("ExpBar/Fill"), 187.0f / 9335.0f * whole, 0.01f);
    EXPECT_EQ(Label("ExpText"), "187 / 9335");
    EXPECT_FLOAT_EQ(Width("EnergyBar/Fill"), Width("EnergyBar"));
    EXPECT_EQ(Label("EnergyText"), "100 / 100");
    ASSERT_EQ(Display().slots.size(), 3u);
    for (const auto& icon : Display().slots) EXPECT_EQ(icon->color, Display().enabledSlotColor);
    EXPECT_FALSE(Display().remainingPending);
}

// The rank was saved before the bar filled, so leaving early keeps it.
TEST_F(ProgressScreen, ContinueDuringTheAnimationKeepsTheNewRank) {
    Show({.totalExp = 3600});
    RunFrames(2);
    ASSERT_EQ(Display().shownRank, 1) << "still animating the old rank";
    Part("ContinueButton").GetComponent<paso::Button>()->Press();
    RunFrames(1);
    EXPECT_EQ(world->engine.sceneName(), "TitleScreen");
    const PlayerDataController::PlayerData saved = SavedProfile();
    EXPECT_EQ(saved.avatar.rank, 2);
    EXPECT_EQ(saved.totalExp, 187);
    EXPECT_EQ(saved.medalConditions.avatarRank, "D");
}

// Nothing to animate: the bars stay put and the continue button still leads on.
TEST_F(ProgressScreen, ZeroDayRunsNoAnimationAndContinues) {
    Show({.steps = 0, .firstTime = true});
    const float exp = Width("ExpBar/Fill");
    const float energy = Width("EnergyBar/Fill");
    RunFrames(30);
    EXPECT_FLOAT_EQ(Width("ExpBar/Fill"), exp);
    EXPECT_FLOAT_EQ(Width("EnergyBar/Fill"), energy);
    Part("ContinueButton").GetComponent<paso::Button>()->Press();
    RunFrames(1);
    EXPECT_EQ(world->engine.sceneName(), "TitleScreen");
}

// The energy picture: completed slots as lit icons, the slot in progress as the bar. Zero energy is an
// empty bar, not a full one.
TEST_F(ProgressScreen, EnergyPicture) {
    const struct {
        float energy;
        int lit;
        float bar;
        const char* text;
    } cases[] = {{1.5f, 1, 0.5f, "50 / 100"},
                 {2.0f, 1, 1.0f, "100 / 100"},
                 {0.0f, 0, 0.0f, "0 / 100"},
                 {4.0f, 3, 1.0f, "100 / 100"},
                 {3.25f, 3, 0.25f, "25 / 100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.energy);
        TearDown();
        SetUp();
        Show({.energy = c.energy, .steps = 0});
        ASSERT_EQ(Display().slots.size(), 3u);
        int lit = 0;
        for (const auto& icon : Display().slots) lit += icon->color == Display().enabledSlotColor ? 1 : 0;
        EXPECT_EQ(lit, c.lit);
        EXPECT_NEAR(Width("EnergyBar/Fill"), c.bar * Width("EnergyBar"), 0.01f);
        EXPECT_EQ(Label("EnergyText"), c.text);
    }
}

// At "S" no rank follows: the next letter repeats "S".
TEST_F(ProgressScreen, TopRankShowsSAsNext) {
    Show({.rank = 6, .totalExp = 1000});
    EXPECT_EQ(Label("CurrentRank/Letter"), "S");
    EXPECT_EQ(Label("NextRank/Letter"), "S");
}

TEST_F(ProgressScreen, EnergyDebuggerFillsOnTheFifthEntry) {
    Show({.steps = 0});
    auto* debugger = Part("CurrentRank").GetComponent<AddEnergyDebugger>();
    ASSERT_NE(debugger, nullptr);
    paso::PointerEventData event;
    for (int i = 0; i < 4; ++i) debugger->OnPointerEnter(event);
    EXPECT_FLOAT_EQ(SavedProfile().avatar.currentEnergy, 1.5f);
    debugger->OnPointerEnter(event);
    EXPECT_FLOAT_EQ(SavedProfile().avatar.currentEnergy, 4.0f) << "10 capped to the four slots of E";
    EXPECT_EQ(debugger->counter, 0);
}

TEST(AvatarProgressionInfo, FirstPressTurnsThePageSecondOpensTheWristbandPanel) {
    paso::test::UiTestWorld world;
    paso::GameObject& canvas = paso::UiBuilder::CreateCanvas(world.engine);
    paso::GameObject& wristband = paso::UiBuilder::CreateRect(canvas.transform(), "Wristband", {10, 10});
    wristband.SetActive(false);
    paso::GameObject& info = AvatarProgressionPanel::CreateInfo(canvas.transform(), &wristband);
    info.SetActive(true);
    world.engine.Step();
    auto* button = info.transform().Find("Panel/ContinueButton")->gameObject().GetComponent<paso::Button>();
    auto* title = info.transform().Find("Panel/Title")->gameObject().GetComponent<paso::Text>();
    paso::GameObject& expPage = info.transform().Find("Panel/ExpPage")->gameObject();
    paso::GameObject& energyPage = info.transform().Find("Panel/EnergyPage")->gameObject();

    button->Press();
    EXPECT_EQ(title->text, "Energía");
    EXPECT_FALSE(expPage.activeSelf());
    EXPECT_TRUE(energyPage.activeSelf());
    EXPECT_TRUE(info.activeSelf()) << "the first press only turns the page";

    button->Press();
    EXPECT_FALSE(info.activeSelf());
    EXPECT_TRUE(wristband.activeSelf());
}

}  // namespace
