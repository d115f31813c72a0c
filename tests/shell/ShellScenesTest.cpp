// The authored screens as the game builds them: the shared objects across scene changes and the
// settings pop-up's way into the profile file.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TempFolder.h"
#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "scenes/GameScenes.h"
#include "shell/MusicPlayer.h"
#include "shell/PopUpSettings.h"
#include "shell/ScenesController.h"

using namespace paso::game;

namespace {

class GameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        paso::Files::SetDataFolder(folder.Path());
        paso::SettingsStore::Reset();
        RegisterGameScenes(engine);
    }
    void TearDown() override {
        paso::SettingsStore::Reset();
        paso::Files::SetDataFolder({});
    }

    template <class T>
    std::size_t Count() const {
        return engine.FindObjectsOfType<T>().size();
    }

    paso::Component* Find(const char* path) const {
        paso::GameObject* o = engine.Find(path, true);
        return o ? o->components().front().get() : nullptr;
    }

    paso::test::TempFolder folder;
    paso::Engine engine;
};

// Every screen brings its own copy of the shared objects so it can be opened alone; after a change
// of scene exactly one of each remains, also during the frame in which the copies remove themselves.
TEST_F(GameScreens, ExactlyOneOfEachSharedComponentInEveryScene) {
    ASSERT_TRUE(engine.LoadSceneNow(FirstSceneName()));
    engine.Step();
    PlayerDataController* first = engine.FindObjectOfType<PlayerDataController>();
    ASSERT_NE(first, nullptr);
    for (const char* scene : {"TitleScreen", "HomeScreen", "RoadmapScreen", "MuseumScreen", "LevelScreen",
                              "HomeScreen", "StartScreen"}) {
        engine.FindObjectOfType<ScenesController>()->Load(scene);
        engine.Step();
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(engine.sceneName(), scene);
            EXPECT_EQ(Count<PlayerDataController>(), 1u) << scene << " frame " << frame;
            EXPECT_EQ(Count<PlayerRanks>(), 1u) << scene << " frame " << frame;
            EXPECT_EQ(Count<ScenesController>(), 1u) << scene << " frame " << frame;
            EXPECT_EQ(Count<MusicPlayer>(), 1u) << scene << " frame " << frame;
            EXPECT_EQ(Count<EnvManager>(), 1u) << scene << " frame " << frame;
            EXPECT_EQ(Count<AccountSessionHandler>(), 1u) << scene << " frame " << frame;
            engine.Step();
        }
        EXPECT_EQ(engine.FindObjectOfType<PlayerDataController>(), first) << "the first profile survives";
    }
}

// The exit button stores music, sound and the notifications switch in the profile file; the switch
// is on only at the slider's top end.
TEST_F(GameScreens, ClosingSettingsStoresTheThreeValuesInTheProfileFile) {
    const struct {
        float music, sound, notifications;
        bool stored;
    } cases[] = {{0.3f, 0.6f, 0.99f, false}, {1.0f, 0.0f, 1.0f, true}, {0.0f, 0.25f, 0.0f, false}};
    ASSERT_TRUE(engine.LoadSceneNow("HomeScreen"));
    engine.Step();
    auto* settingsButton = engine.Find("RoadCanvas/TopBar/SettingsButton")->GetComponent<paso::Button>();
    auto* popUp = engine.FindObjectOfType<PopUpSettings>(true);
    ASSERT_TRUE(settingsButton && popUp);
    for (const auto& c : cases) {
        settingsButton->Press();
        engine.Step();
        ASSERT_TRUE(popUp->gameObject().activeSelf());
        popUp->GetMusicSlider()->SetValue(c.music);
        popUp->GetSoundSlider()->SetValue(c.sound);
        popUp->GetNotificationsSlider()->SetValue(c.notifications);
        EXPECT_FLOAT_EQ(paso::SettingsStore::GetFloat("SoundVol", -1), c.sound)
            << "the sound slider sets SoundVol";
        popUp->GetExitButton()->Press();
        engine.RunFrames(30);
        EXPECT_FALSE(popUp->gameObject().activeSelf()) << "the hide animation ends with the pop-up off";

        const auto text = paso::Files::ReadAll(paso::Files::DataFolder() / PlayerDataController::kFileName);
        ASSERT_TRUE(text);
        PlayerDataController::PlayerData saved;
        ASSERT_TRUE(paso::Json::Read(*text, saved).ok);
        EXPECT_FLOAT_EQ(saved.config.musicVolume, c.music);
        EXPECT_FLOAT_EQ(saved.config.soundVolume, c.sound);
        EXPECT_EQ(saved.config.notifications, c.stored) << "notifications slider at " << c.notifications;
    }
    // Opening again shows what was stored.
    settingsButton->Press();
    engine.Step();
    EXPECT_FLOAT_EQ(popUp->GetSoundSlider()->value(), 0.25f);
    EXPECT_FLOAT_EQ(popUp->GetNotificationsSlider()->value(), 0.0f);
}

// The play switches: each is off by default, stores itself under its own key at once and shows the
// stored state on the next opening.
TEST_F(GameScreens, ThePlaySwitchesAreOffUntilSwitchedAndThenRemembered) {
    struct Case {
        const char* name;
        paso::Slider* (PopUpSettings::*slider)() const;
        const char* key;
    };
    const Case cases[] = {
        {"jump assist", &PopUpSettings::GetJumpAssistSlider, PopUpSettings::kJumpAssistKey},
        {"one button", &PopUpSettings::GetOneButtonSlider, PopUpSettings::kOneButtonKey},
    };
    ASSERT_TRUE(engine.LoadSceneNow("HomeScreen"));
    engine.Step();
    auto* settingsButton = engine.Find("RoadCanvas/TopBar/SettingsButton")->GetComponent<paso::Button>();
    auto* popUp = engine.FindObjectOfType<PopUpSettings>(true);
    ASSERT_TRUE(settingsButton && popUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paso::Slider* slider = (popUp->*c.slider)();
        ASSERT_TRUE(slider);
        settingsButton->Press();
        engine.Step();
        EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "off by default";
        // Only the switch's top end turns it on.
        for (const auto& [value, stored] : {std::pair{0.9f, 0}, std::pair{1.0f, 1}, std::pair{0.0f, 0}}) {
            slider->SetValue(value);
            EXPECT_EQ(paso::SettingsStore::GetInt(c.key, 0), stored) << value;
        }
        slider->SetValue(1.0f);
        popUp->GetExitButton()->Press();
        engine.RunFrames(30);
        settingsButton->Press();
        engine.Step();
        EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "opening again shows the stored state";
        for (const Case& other : cases) {
            if (other.key != c.key) {
                EXPECT_EQ(paso::SettingsStore::GetInt(other.key, 0), 0) << "its own key only";
            }
        }
        slider->SetValue(0.0f);
        popUp->GetExitButton()->Press();
        engine.RunFrames(30);
    }
}

}  // namespace
