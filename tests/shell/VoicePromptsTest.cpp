// The spoken prompts as the game wires them: which texts speak and when, the "Voz" switch and the
// voice volume of the settings pop-up, on SDL's dummy audio device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/VoiceChannel.h"
#include "play/DialogPanel.h"
#include "scenes/GameScenes.h"
#include "shell/PopUpSettings.h"
#include "shell/SpokenText.h"
#include "shell/VoicePrompts.h"

using namespace paso::game;

namespace {

constexpr const char* kSettingsTitle = "voice/settings_title.wav";

class Voice : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        paso::Files::SetDataFolder(folder.Path());
        paso::SettingsStore::Reset();
        StartEngine();
    }
    void TearDown() override {
        engine.reset();
        paso::SettingsStore::Reset();
        paso::Files::SetDataFolder({});
    }

    // A new run of the game: a new engine on the same data folder.
    void StartEngine() {
        engine.reset();
        engine = std::make_unique<paso::Engine>();
        audio = &engine->AddSystem(std::make_unique<paso::AudioSystem>());
        RegisterGameScenes(*engine);
    }

    PopUpSettings* OpenHomeScreenSettings() {
        EXPECT_TRUE(engine->LoadSceneNow("HomeScreen"));
        engine->Step();
        settingsButton = engine->Find("RoadCanvas/TopBar/SettingsButton")->GetComponent<paso::Button>();
        PopUpSettings* popUp = engine->FindObjectOfType<PopUpSettings>(true);
        settingsButton->Press();
        engine->Step();
        return popUp;
    }

    void Close(PopUpSettings& popUp) {
        popUp.GetExitButton()->Press();
        engine->RunFrames(30);
    }

    paso::VoiceChannel& channel() { return audio->voice(); }

    paso::test::TempFolder folder;
    std::unique_ptr<paso::Engine> engine;
    paso::AudioSystem* audio = nullptr;
    paso::Button* settingsButton = nullptr;
};

TEST_F(Voice, OpeningSettingsSaysItsTitleAndTheVozSwitchSilencesIt) {
    PopUpSettings* popUp = OpenHomeScreenSettings();
    ASSERT_TRUE(popUp && popUp->GetVoiceSlider() && popUp->GetVoiceVolumeSlider());
    VoicePrompts* prompts = VoicePrompts::Find(*engine);
    ASSERT_NE(prompts, nullptr);
    EXPECT_EQ(prompts->lastClip(), kSettingsTitle);
    EXPECT_EQ(channel().speaking(), kSettingsTitle) << "the clip plays on the voice channel";
    EXPECT_FLOAT_EQ(popUp->GetVoiceSlider()->value(), 1.0f) << "on by default";
    EXPECT_FLOAT_EQ(popUp->GetVoiceVolumeSlider()->value(), VoicePrompts::kDefaultVolume);
    EXPECT_FLOAT_EQ(channel().volume(), VoicePrompts::kDefaultVolume);

    popUp->GetVoiceSlider()->SetValue(0.0f);
    EXPECT_EQ(paso::SettingsStore::GetInt(VoicePrompts::kVoiceOnKey, -1), 0);
    EXPECT_EQ(channel().speaking(), "") << "switching off cuts the title off";
    Close(*popUp);
    const int said = prompts->said();
    const int started = channel().startedCount();
    settingsButton->Press();
    engine->Step();
    EXPECT_EQ(prompts->said(), said) << "nothing is said while the voice is off";
    EXPECT_EQ(channel().startedCount(), started);
    EXPECT_FLOAT_EQ(popUp->GetVoiceSlider()->value(), 0.0f) << "the pop-up shows the stored switch";

    // Switching on again says the switch's caption, so the child hears that it works.
    popUp->GetVoiceSlider()->SetValue(1.0f);
    engine->Step();
    EXPECT_EQ(paso::SettingsStore::GetInt(VoicePrompts::kVoiceOnKey, -1), 1);
    EXPECT_EQ(channel().speaking(), "voice/settings_voice.wav");
}

TEST_F(Voice, TheVoiceVolumeIsStoredAppliedAndRestoredOnTheNextRun) {
    PopUpSettings* popUp = OpenHomeScreenSettings();
    ASSERT_TRUE(popUp);
    popUp->GetVoiceVolumeSlider()->SetValue(0.3f);
    EXPECT_FLOAT_EQ(paso::SettingsStore::GetFloat(VoicePrompts::kVoiceVolKey, -1.0f), 0.3f);
    EXPECT_FLOAT_EQ(channel().volume(), 0.3f);
    engine->Step();
    EXPECT_EQ(VoicePrompts::Find(*engine)->lastClip(), "voice/settings_voice_volume.wav")
        << "moving the volume says a sample at the new level";
    popUp->GetVoiceSlider()->SetValue(0.0f);
    Close(*popUp);
    ASSERT_TRUE(paso::SettingsStore::Save());

    paso::SettingsStore::Reset();
    StartEngine();
    popUp = OpenHomeScreenSettings();
    ASSERT_TRUE(popUp);
    EXPECT_FLOAT_EQ(popUp->GetVoiceVolumeSlider()->value(), 0.3f);
    EXPECT_FLOAT_EQ(popUp->GetVoiceSlider()->value(), 0.0f);
    EXPECT_FLOAT_EQ(channel().volume(), 0.3f);
    EXPECT_FALSE(channel().on()) << "the stored switch reaches the channel before anything speaks";
    EXPECT_EQ(channel().startedCount(), 0);
}

// A window that opens says its title, then its message, one after the other; the next screen cuts
// off what the last one was saying.
TEST_F(Voice, AWindowSaysItsTitleThenItsMessageAndTheNextScreenCutsItOff) {
    ASSERT_TRUE(engine->LoadSceneNow("LevelScreen"));
    engine->Step();
    VoicePrompts& prompts = *VoicePrompts::Find(*engine);
    const int said = prompts.said();
    engine->Find("MainCanvas/GameOverWindow", true)->SetActive(true);
    engine->Step();
    EXPECT_EQ(prompts.said(), said + 2);
    EXPECT_EQ(channel().speaking(), prompts.ClipFor("¡Oh, no!")) << "the title first";
    EXPECT_EQ(prompts.lastClip(), prompts.ClipFor("¡Inténtalo otra vez!")) << "its message waits behind it";
    EXPECT_NE(prompts.lastClip(), "");
    ASSERT_TRUE(engine->LoadSceneNow("RoadmapScreen"));
    EXPECT_EQ(channel().speaking(), "");
    engine->Step();
    EXPECT_NE(channel().speaking(), prompts.ClipFor("¡Inténtalo otra vez!")) << "nor does the message follow";
}

// A marked label speaks when it shows and when its text changes; emptied it is quiet, and the same
// text set again after that speaks again (a warning repeated after a new wrong answer).
TEST_F(Voice, AMarkedLabelSpeaksWhenShownAndWhenItsTextChanges) {
    engine->CreateObject("Voice").AddComponent<VoicePrompts>();
    paso::GameObject& box = engine->CreateObject("Box");
    auto& label = engine->CreateObject("Warning", &box.transform()).AddComponent<paso::Text>();
    label.text = "<b>Pausa</b>";
    label.gameObject().AddComponent<SpokenText>();
    engine->Step();
    VoicePrompts& prompts = *VoicePrompts::Find(*engine);
    EXPECT_EQ(prompts.lastClip(), "voice/pause_title.wav") << "rich-text tags are not part of the key";
    const struct {
        const char* text;
        int said;
    } steps[] = {{"Salir", 2}, {"Salir", 2}, {"", 2}, {"Salir", 3}, {"Un texto sin voz", 3}};
    for (const auto& s : steps) {
        label.text = s.text;
        engine->Step();
        EXPECT_EQ(prompts.said(), s.said) << '"' << s.text << '"';
    }
    box.SetActive(false);
    label.text = "Pausa";
    engine->Step();
    EXPECT_EQ(prompts.said(), 3) << "a hidden label is quiet";
    box.SetActive(true);
    engine->Step();
    EXPECT_EQ(prompts.said(), 4) << "shown again, it speaks again";
    EXPECT_EQ(channel().speaking(), "voice/pause_title.wav");
}

// A field is announced by what it asks for: what the player typed (an e-mail, a password) is never
// read out, nor looked up.
TEST_F(Voice, AFocusedFieldSaysItsPlaceholderNeverWhatWasTyped) {
    paso::GameObject& form = engine->CreateObject("Form");
    paso::InputField& field = paso::UiBuilder::CreateInputField(form.transform(), "EmailField",
                                                                "Correo electrónico", {600, 100}, {});
    field.textComponent->text = "sofia@example.org";
    const paso::Text* caption = VoicePrompts::CaptionOf(field.gameObject());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "Correo electrónico");
}

// A "*" in the table stands for one or more characters: a count, a name.
TEST_F(Voice, ShownTextsFindTheirClipWhateverTheirTagsSpacingAndNumbers) {
    VoicePrompts& prompts = engine->CreateObject("Voice").AddComponent<VoicePrompts>();
    const struct {
        const char* shown;
        const char* clip;
    } cases[] = {
        {"Ajustes", kSettingsTitle},
        {"<size=120%><color=#FF0000>Ajustes</color></size>", kSettingsTitle},
        {"  Volumen  de la\nvoz ", "voice/settings_voice_volume.wav"},
        {"Acertaste 4 de 5", "voice/quiz_game_manager_acertaste_de.wav"},
        {"Acertaste  de ", ""},
        {"ajustes", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(prompts.ClipFor(c.shown), c.clip) << '"' << c.shown << '"';
}

// A dialog says each whole line as it starts to type, not each letter as it appears.
TEST_F(Voice, ADialogSaysEachLineOnceAsItPagesIn) {
    engine->CreateObject("Voice").AddComponent<VoicePrompts>();
    paso::GameObject& box = engine->CreateObject("Dialog");
    auto& text = engine->CreateObject("Text", &box.transform()).AddComponent<paso::Text>();
    auto& dialog = box.AddComponent<DialogPanel>();
    dialog.textDisplay = text;
    dialog.SetSentences({"Pausa", "Seguir"});
    engine->RunFrames(30);
    VoicePrompts& prompts = *VoicePrompts::Find(*engine);
    EXPECT_EQ(text.text, "Pausa");
    EXPECT_EQ(prompts.said(), 1);
    EXPECT_EQ(prompts.lastClip(), "voice/pause_title.wav");
    dialog.NextSentence(1);
    engine->RunFrames(30);
    EXPECT_EQ(prompts.said(), 2);
    EXPECT_EQ(prompts.lastClip(), "voice/pause_resume.wav");
}

}  // namespace
