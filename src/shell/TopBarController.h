#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"
#include "shell/PopUpSettings.h"

namespace paso::game {

// What the top bars of the home screen and of the game screens share: the coin and gem counters and
// the settings pop-up, whose controls show the profile's settings and store them when it closes.
class TopBarController : public paso::Component {
public:
    // "Lenght": spelled so on purpose (docs/architecture.md, glossary).
    static constexpr int minTextLenght = 3;
    static constexpr int fontSizeModifier = 4;

    void OnPressedSettings();
    // Setting the sliders runs their change events, so the music control re-applies the stored volumes.
    void SetSettingsValues();
    // Stores the three controls in the profile and saves it.
    void UpdateSettingsValues();
    // A balance longer than three digits shrinks the label so it stays inside the counter.
    void SetCoins();
    void SetGems();

    // Set when authored.
    paso::Ref<paso::Text> coins;
    paso::Ref<paso::Text> gems;
    paso::Ref<paso::Button> settingsButton;

    // Found at run time.
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<PopUpSettings> settingsBoard;
    paso::Ref<paso::Slider> musicSlider;
    paso::Ref<paso::Slider> soundSlider;
    paso::Ref<paso::Slider> notificationsSlider;
    paso::Ref<paso::Button> exitButton;

protected:
    // The settings pop-up's first copy below the named canvas, inactive ones included.
    void FindSettingsBoard(const char* canvasName);
    // Takes the four controls from the pop-up; its exit button stores the settings and hides it.
    void TakeSettingsControls();

private:
    // The size the label was authored with: each call shrinks from it, not from the last result.
    float coinsFontSize_ = 0.0f;
};

}  // namespace paso::game
