#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"

namespace paso::game {

// The settings pop-up: music and sound sliders, a notifications switch and the exit button. The top
// bar of each screen fills the controls from the profile and stores them back when it closes. The
// switches and sliders of the jump assist and the spoken prompts live in the settings store instead:
// they store themselves as they change and show the stored state at each opening.
class PopUpSettings : public paso::Component {
public:
    // Names shared with the pop-up's animator: the hide trigger, the entrance state and the event
    // at the end of the hide animation.
    static constexpr const char* kHideTrigger = "Hide";
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kHiddenEvent = "OnHidden";
    // The settings key of the jump assist switch: 1 on, 0 or missing off.
    static constexpr const char* kJumpAssistKey = "JumpAssist";
    // The settings key of one-button play: 1 on, 0 or missing off.
    static constexpr const char* kOneButtonKey = "OneButton";
    // The settings key of the text size: 1 large, 0 or missing normal.
    static constexpr const char* kTextSizeKey = "TextSize";
    // How much larger large text is: a clear step up for a child with weak sight, which most
    // labels have room for (a label without room shrinks back towards its own size).
    static constexpr float kLargeTextScale = 1.3f;
    // Titles are already large enough to read: text grows no larger than this (canvas units).
    static constexpr float kLargestText = 72.0f;

    // Gives the renderer the stored text size; the app calls it at start, the switch on each change.
    static void ApplyTextSize(paso::Engine& engine);

    void Show();
    void Hide();
    // Plays the hide animation, which switches the pop-up off when it ends (at once without one).
    void TriggerHideAnim();
    // The notifications slider works as a switch: on only at its top end.
    // "Handel": spelled so on purpose (docs/architecture.md, glossary).
    void UpdateNotificationsHandel();
    // The jump assist switch stores itself in the settings at once and shows its state.
    void UpdateJumpAssist();
    // The "Voz" switch and the voice volume: stored at once and handed to the spoken prompts. Switching
    // the voice on, or moving the volume, says the row's caption as a sample.
    void UpdateVoice();
    void UpdateVoiceVolume();
    // The one-button switch does the same under its own key.
    void UpdateOneButton();
    // The "Letra grande" switch stores the text size and applies it to the open screen at once.
    void UpdateTextSize();

    paso::Slider* GetMusicSlider() const { return musicSlider.Get(); }
    paso::Slider* GetSoundSlider() const { return soundSlider.Get(); }
    paso::Slider* GetNotificationsSlider() const { return notificationsSlider.Get(); }
    paso::Button* GetExitButton() const { return exitButton.Get(); }
    paso::Slider* GetJumpAssistSlider() const { return jumpAssistSlider.Get(); }
    paso::Slider* GetVoiceSlider() const { return voiceSlider.Get(); }
    paso::Slider* GetVoiceVolumeSlider() const { return voiceVolumeSlider.Get(); }
    paso::Slider* GetOneButtonSlider() const { return oneButtonSlider.Get(); }
    paso::Slider* GetTextSizeSlider() const { return textSizeSlider.Get(); }

    paso::Ref<paso::Slider> musicSlider;
    paso::Ref<paso::Slider> soundSlider;
    paso::Ref<paso::Slider> notificationsSlider;
    paso::Ref<paso::Slider> jumpAssistSlider;
    paso::Ref<paso::Slider> voiceSlider;
    paso::Ref<paso::Slider> voiceVolumeSlider;
    paso::Ref<paso::Slider> oneButtonSlider;
    paso::Ref<paso::Slider> textSizeSlider;
    paso::Ref<paso::Button> exitButton;
    paso::Sprite notificationsActive;
    paso::Sprite notificationsInactive;

protected:
    void Awake() override;

private:
    void StoreSwitch(paso::Slider* slider, const char* key);
};

}  // namespace paso::game
