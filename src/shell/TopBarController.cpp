/*
 * Carries settings between the player's profile and the pop-up's controls, and writes the coin and
 * gem counters. FindSettingsBoard has to come before TakeSettingsControls, which takes the sliders
 * from the board found; until then opening has no controls to fill. Opening copies the profile
 * into the sliders, and the exit button copies them back and saves. Missing labels, sliders or
 * profile are skipped.
 */
#include "shell/TopBarController.h"

#include <string>

#include "platform/Engine.h"

namespace paso::game {

void TopBarController::OnPressedSettings() {
    // Filled before the board shows, so it opens with the profile's values.
    SetSettingsValues();
    if (PopUpSettings* board = settingsBoard.Get()) board->Show();
}

void TopBarController::SetSettingsValues() {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    if (paso::Slider* s = musicSlider.Get()) s->SetValue(profile->GetConfigurationMusicVolume());
    if (paso::Slider* s = soundSlider.Get()) s->SetValue(profile->GetConfigurationSoundVolume());
    if (paso::Slider* s = notificationsSlider.Get())
        s->SetValue(profile->GetConfigurationNotifications() ? 1.0f : 0.0f);
}

void TopBarController::UpdateSettingsValues() {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    if (paso::Slider* s = musicSlider.Get()) profile->UpdateConfigurationMusicVolume(s->value());
    if (paso::Slider* s = soundSlider.Get()) profile->UpdateConfigurationSoundVolume(s->value());
    if (paso::Slider* s = notificationsSlider.Get())
        profile->UpdateConfigurationNotifications(s->value() >= 1.0f);
    // Saved once, after all three values are in the profile.
    profile->SavePlayerData();
}

void TopBarController::SetCoins() {
    paso::Text* label = coins.Get();
    PlayerDataController* profile = playerDataController.Get();
    if (!label || !profile) return;
    // The authored size is remembered on the first call; taking it from the label each time would
    // shrink an already shrunken text further.
    if (coinsFontSize_ <= 0.0f) coinsFontSize_ = label->fontSize;
    label->text = std::to_string(profile->GetUserCoins());
    // Each character beyond minTextLenght takes fontSizeModifier off the size: with a minimum of
    // 4, a modifier of 3 and a size of 40, "123456" has 2 extra and gets 34. Shorter numbers
    // return to the full size.
    const int extra = static_cast<int>(label->text.size()) - minTextLenght;
    label->fontSize = coinsFontSize_ - static_cast<float>(fontSizeModifier * (extra > 0 ? extra : 0));
}

void TopBarController::SetGems() {
    paso::Text* label = gems.Get();
    PlayerDataController* profile = playerDataController.Get();
    if (label && profile) label->text = std::to_string(profile->GetUserGems());
}

void TopBarController::FindSettingsBoard(const char* canvasName) {
    // Inactive objects are searched too, because the pop-up is switched off while closed. If the
    // canvas is not found, the previous board stays.
    if (paso::GameObject* canvas = engine().Find(canvasName, true)) {
        settingsBoard = canvas->GetComponentInChildren<PopUpSettings>(true);
    }
}

void TopBarController::TakeSettingsControls() {
    PopUpSettings* board = settingsBoard.Get();
    if (!board) return;
    musicSlider = board->GetMusicSlider();
    soundSlider = board->GetSoundSlider();
    notificationsSlider = board->GetNotificationsSlider();
    exitButton = board->GetExitButton();
    if (paso::Button* exit = exitButton.Get()) {
        // Cleared first, so taking the controls again does not store the settings twice per click.
        exit->onClick.RemoveAllListeners();
        const paso::Ref<TopBarController> self(this);
        exit->onClick.AddListener([self] {
            if (self) self->UpdateSettingsValues();
        });
        exit->onClick.AddListener([self] {
            if (self && self->settingsBoard) self->settingsBoard->TriggerHideAnim();
        });
    }
}

}  // namespace paso::game
