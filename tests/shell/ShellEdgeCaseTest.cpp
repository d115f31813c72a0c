// The shell's rules on small hand-built scenes: counters, the top bar's single button, the music
// volume in decibels, camera fitting and the museum's medal check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AudioMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "shell/AspectRatioController.h"
#include "shell/MainCanvasController.h"
#include "shell/MedalsCheck.h"
#include "shell/MusicControl.h"
#include "shell/ScenesController.h"

using namespace paso::game;

namespace {

// Gives each test an engine holding the shared player profile, with files going to a temporary
// folder.
class ShellWorld : public ::testing::Test {
protected:
    void SetUp() override {
        paso::Files::SetDataFolder(folder.Path());
        paso::SettingsStore::Reset();
        paso::GameObject& shared = engine.CreateObject("PlayerData");
        shared.AddComponent<PlayerRanks>();
        profile = &shared.AddComponent<PlayerDataController>();
    }
    // The settings and the data folder are static state, so they are cleared here to keep one
    // test's values out of the next.
    void TearDown() override {
        paso::SettingsStore::Reset();
        paso::Files::SetDataFolder({});
    }

    // The name matters: the top bar test looks the buttons up by it among the parent's children.
    paso::Button& AddButton(paso::GameObject& parent, const char* name) {
        return engine.CreateObject(name, &parent.transform()).AddComponent<paso::Button>();
    }

    // Declared before engine so that it is destroyed after it: the folder still exists while the
    // engine's objects are torn down.
    paso::test::TempFolder folder;
    paso::Engine engine;
    PlayerDataController* profile = nullptr;
};

// The coin label shrinks by 4 for each digit past 3 — from the size it was authored with, so a
// balance shown again after a purchase does not shrink the label a second time.
TEST_F(ShellWorld, CoinLabelShrinksPerDigitPastThree) {
    // 12345 has two digits past three, so 60 - 2 * 4 = 52. A minus sign counts like a digit: -50
    // is three characters and keeps 60, while -1000 is five and gets 52.
    const struct {
        int coins;
        float expected;
    } cases[] = {{0, 60}, {999, 60}, {1000, 56}, {12345, 52}, {-50, 60}, {-1000, 52}};
    paso::GameObject& bar = engine.CreateObject("TopBar");
    auto& controller = bar.AddComponent<MainCanvasController>();
    auto& label = engine.CreateObject("Coins", &bar.transform()).AddComponent<paso::Text>();
    label.fontSize = 60;
    controller.coins = label;
    engine.Step();
    for (const auto& c : cases) {
        // UpdateUserCoins takes a change, not a balance, and the profile carries over between
        // cases: going from 999 to 1000 passes 1.
        profile->UpdateUserCoins(c.coins - profile->GetUserCoins());
        controller.SetCoins();
        // The repeated call must change nothing. Shrinking from the current size would take 12345
        // from 52 down to 44.
        controller.SetCoins();
        EXPECT_EQ(label.text, std::to_string(c.coins));
        EXPECT_FLOAT_EQ(label.fontSize, c.expected) << "coins " << c.coins;
    }
}

// Of the three flags the first one set wins; the other buttons are hidden.
TEST_F(ShellWorld, TopBarShowsExactlyOneButton) {
    // The empty name in the last row matches none of the buttons, so with no flag set all three
    // must be hidden.
    const struct {
        bool settings, home, pause;
        const char* shown;
    } cases[] = {{true, true, true, "Settings"},
                 {false, true, true, "Home"},
                 {false, false, true, "Pause"},
                 {true, false, true, "Settings"},
                 {false, false, false, ""}};
    for (const auto& c : cases) {
        paso::GameObject& bar = engine.CreateObject("TopBar");
        auto& controller = bar.AddComponent<MainCanvasController>();
        controller.settingsButton = AddButton(bar, "Settings");
        controller.homeButton = AddButton(bar, "Home");
        controller.pauseButton = AddButton(bar, "Pause");
        controller.isSettingsButtonActive = c.settings;
        controller.isHomeButtonActive = c.home;
        controller.isPauseButtonActive = c.pause;
        // Nothing calls the controller between setting the flags and the checks, so it has to
        // apply them by itself during this step.
        engine.Step();
        for (const char* name : {"Settings", "Home", "Pause"}) {
            // Find has to return inactive children too, since its result is used directly for the
            // buttons expected to be hidden.
            const bool shown = bar.transform().Find(name)->gameObject().activeSelf();
            EXPECT_EQ(shown, std::string(name) == c.shown)
                << name << " with flags " << c.settings << c.home << c.pause;
        }
        // The old bar is removed, with a step to let that take effect, before the next case builds
        // another under the same name.
        engine.Destroy(bar);
        engine.Step();
    }
}

TEST_F(ShellWorld, MusicSliderSetsTheMixerInDecibels) {
    // The level is 20 * log10(slider): 0.5 gives 20 * -0.30103 = -6.0206, and each factor of ten
    // takes off 20.
    const struct {
        float slider;
        float decibels;
    } cases[] = {{1.0f, 0.0f}, {0.1f, -20.0f}, {0.5f, -6.0206f}, {0.01f, -40.0f}};
    paso::AudioMixer mixer;
    auto& control = engine.CreateObject("Music").AddComponent<MusicControl>();
    control.mixer = &mixer;
    for (const auto& c : cases) {
        control.SetLevel(c.slider);
        // Starts at a value no case expects, so a level that was never written cannot pass.
        float db = 1.0f;
        ASSERT_TRUE(mixer.GetFloat(paso::AudioMixer::kMusicVolume, db));
        EXPECT_NEAR(db, c.decibels, 1e-3) << "slider " << c.slider;
    }
    // A slider at its left end asks for minus infinity: silence, not a number error.
    control.SetLevel(0.0f);
    float db = 0.0f;
    mixer.GetFloat(paso::AudioMixer::kMusicVolume, db);
    EXPECT_TRUE(std::isinf(db) && db < 0);
    // The infinite level must still convert to a plain gain of 0, as 10^(dB / 20) does in the
    // limit.
    EXPECT_FLOAT_EQ(mixer.Gain(paso::AudioMixer::kMusicVolume), 0.0f);

    control.SetSounds(0.25f);
    // The -1 default tells a missing key apart from a stored volume.
    EXPECT_FLOAT_EQ(paso::SettingsStore::GetFloat("SoundVol", -1.0f), 0.25f);
}

TEST(AspectRatioFit, KeepsTheAuthoredViewFrom4By3To21By9) {
    const paso::Vector3 authored{0.0f, 0.0f, -10.0f};
    // Size is half the view's height, so half the width is size * aspect. At 2.1 the size is 4.762
    // and 4.762 * 2.1 = 10; y rises by 5 - 4.762 = 0.238, or twice that with adapt 2. At 4:3 the
    // size grows to 6.667 and y drops by 1.667. Without maintainWidth the size stays 5 and x moves
    // instead, by (2 - 2.333) * 5 = -1.667 at 21:9. Every row ends at z = -20, 10 behind the
    // authored -10.
    const struct {
        const char* name;
        float aspect;
        bool maintainWidth;
        int adapt;
        float size;
        paso::Vector3 position;
    } cases[] = {
        // 2.1: authored at 2:1, width 10 kept, size 10 / 2.1, up by the lost height, back by 10.
        {"2.1 wide", 2.1f, true, 1, 10.0f / 2.1f, {0.0f, 5.0f - 10.0f / 2.1f, -20.0f}},
        {"2.1 wide, adapt 2", 2.1f, true, 2, 10.0f / 2.1f, {0.0f, 2 * (5.0f - 10.0f / 2.1f), -20.0f}},
        {"16:9 unchanged", 16.0f / 9.0f, true, 1, 5.0f, {0.0f, 0.0f, -20.0f}},
        // 4:3 keeps the 16:9 width: the view grows taller and the camera goes down.
        {"4:3",
         4.0f / 3.0f,
         true,
         1,
         5.0f * (16.0f / 9.0f) / (4.0f / 3.0f),
         {0.0f, 5.0f - 5.0f * (16.0f / 9.0f) / (4.0f / 3.0f), -20.0f}},
        {"21:9 sideways", 21.0f / 9.0f, false, 1, 5.0f, {(2.0f - 21.0f / 9.0f) * 5.0f, 0.0f, -20.0f}},
    };
    for (const auto& c : cases) {
        const auto fit = AspectRatioController::FitCamera(authored, 5.0f, c.aspect, c.maintainWidth, c.adapt);
        EXPECT_NEAR(fit.orthographicSize, c.size, 1e-4) << c.name;
        EXPECT_NEAR(fit.position.x, c.position.x, 1e-4) << c.name;
        EXPECT_NEAR(fit.position.y, c.position.y, 1e-4) << c.name;
        EXPECT_NEAR(fit.position.z, c.position.z, 1e-4) << c.name;
    }
    // Checks the rounded figure alone, without FitCamera: 10 / 2.1 is 4.7619.
    EXPECT_NEAR(10.0f / 2.1f, 4.76f, 0.01f);
}

// Stands in for the real medal evaluation and only counts how often it is asked for.
class CountingMedals : public MedalsCheck {
public:
    void CheckCondition() override { ++checks; }
    int checks = 0;
};

TEST(ScenesControllerTest, OnlyTheMuseumThroughTheLoaderChecksMedals) {
    paso::Engine engine;
    for (const char* name : {"MuseumScreen", "HomeScreen"}) engine.RegisterScene(name, [](paso::Engine&) {});
    paso::GameObject& shared = engine.CreateObject("Shared");
    // The shared object has to outlive every scene change, because medals and scenes are
    // references into it that are used after each load.
    engine.DontDestroyOnLoad(shared);
    auto& medals = shared.AddComponent<CountingMedals>();
    // The controller is handed no reference to the medals component, so it must find it through
    // the MedalsCheck base type.
    auto& scenes = shared.AddComponent<ScenesController>();
    engine.Step();

    // The counts are running totals. Loading the museum directly leaves the total at 1, and
    // loading it through the controller while it is already showing still adds one.
    const struct {
        const char* scene;
        bool throughLoader;
        int checks;
    } steps[] = {{"HomeScreen", true, 0},
                 {"MuseumScreen", true, 1},
                 {"MuseumScreen", false, 1},
                 {"MuseumScreen", true, 2}};
    for (const auto& s : steps) {
        if (s.throughLoader) {
            scenes.Load(s.scene);
        } else {
            engine.LoadScene(s.scene);
        }
        // The scene name and the count are read only after a step, which leaves the load free to
        // finish there.
        engine.Step();
        EXPECT_EQ(engine.sceneName(), s.scene);
        EXPECT_EQ(medals.checks, s.checks)
            << s.scene << (s.throughLoader ? " through the loader" : " directly");
    }
    EXPECT_EQ(scenes.CurrentScene(), "MuseumScreen");
}

// With no MedalsCheck in the engine, Load must skip the check rather than fail. The shared object
// is not kept across scenes here, so after the load only the engine is asked, not the controller.
TEST(ScenesControllerTest, WithoutTheMuseumEvaluatorTheMuseumStillLoads) {
    paso::Engine engine;
    engine.RegisterScene("MuseumScreen", [](paso::Engine&) {});
    auto& scenes = engine.CreateObject("Shared").AddComponent<ScenesController>();
    engine.Step();
    scenes.Load("MuseumScreen");
    engine.Step();
    EXPECT_EQ(engine.sceneName(), "MuseumScreen");
}

}  // namespace
