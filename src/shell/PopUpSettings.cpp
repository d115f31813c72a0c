/*
 * Keeps the pop-up's own switches and sliders in step with the settings store. Show copies the
 * stored values into the controls; the Update methods go the other way, reading a slider, storing
 * its value if it differs and refreshing what depends on it: the handle picture, the spoken
 * prompts or the renderer's text scale. Comparing with the store first is what keeps an opening,
 * which sets the same values again, from counting as a change. Hiding runs through the animator
 * when there is one, and its end event switches the object off.
 */
#include "shell/PopUpSettings.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Text.h"
#include "shell/VoicePrompts.h"

namespace paso::game {

void PopUpSettings::Show() {
    gameObject().SetActive(true);
    if (paso::Slider* assist = jumpAssistSlider.Get())
        assist->SetValue(paso::SettingsStore::GetInt(kJumpAssistKey, 0) == 1 ? 1.0f : 0.0f);
    // A missing key means on here, unlike for the other switches. UpdateVoice has to read the key
    // with the same default, or opening the pop-up for the first time would look like a change.
    if (paso::Slider* voice = voiceSlider.Get())
        voice->SetValue(paso::SettingsStore::GetInt(VoicePrompts::kVoiceOnKey, 1) != 0 ? 1.0f : 0.0f);
    if (paso::Slider* volume = voiceVolumeSlider.Get())
        volume->SetValue(
            paso::SettingsStore::GetFloat(VoicePrompts::kVoiceVolKey, VoicePrompts::kDefaultVolume));
    if (paso::Slider* oneButton = oneButtonSlider.Get())
        oneButton->SetValue(paso::SettingsStore::GetInt(kOneButtonKey, 0) == 1 ? 1.0f : 0.0f);
    if (paso::Slider* size = textSizeSlider.Get())
        size->SetValue(paso::SettingsStore::GetInt(kTextSizeKey, 0) == 1 ? 1.0f : 0.0f);
    // The animator keeps its state while hidden: each opening plays the entrance again.
    if (auto* animator = GetComponent<paso::Animator>()) animator->Play(kShowState);
}

void PopUpSettings::Hide() { gameObject().SetActive(false); }

void PopUpSettings::TriggerHideAnim() {
    // The trigger only starts the animation; the object goes off when the animator raises the
    // event bound in Awake. Without an animator that event would not come, so the pop-up hides
    // directly.
    if (auto* animator = GetComponent<paso::Animator>()) {
        animator->SetTrigger(kHideTrigger);
    } else {
        Hide();
    }
}

void PopUpSettings::Awake() {
    if (auto* animator = GetComponent<paso::Animator>()) {
        animator->BindEvent(kHiddenEvent, *this, [this] { Hide(); });
    }
}

namespace {

// What a row says as a sample: the caption beside its slider.
std::string Caption(const paso::Slider& slider) {
    const paso::Text* text = VoicePrompts::CaptionOf(slider.gameObject());
    // A row without a caption gives an empty string.
    return text ? text->text : std::string();
}

// A slider that acts as a switch shows its state on its handle.
void ShowSwitch(paso::Slider* slider, const paso::Sprite& on, const paso::Sprite& off) {
    if (!slider) return;
    paso::RectTransform* handle = slider->handleRect.Get();
    paso::Image* picture = handle ? handle->GetComponent<paso::Image>() : nullptr;
    if (!picture) return;
    // Only the top end counts as on: 1.0 shows the on picture, 0.9 the off picture.
    picture->sprite = slider->value() >= 1.0f ? on : off;
}

}  // namespace

void PopUpSettings::UpdateNotificationsHandel() {
    ShowSwitch(notificationsSlider.Get(), notificationsActive, notificationsInactive);
}

void PopUpSettings::UpdateJumpAssist() { StoreSwitch(jumpAssistSlider.Get(), kJumpAssistKey); }

void PopUpSettings::UpdateOneButton() { StoreSwitch(oneButtonSlider.Get(), kOneButtonKey); }

// Stores a switch whose missing key means off. With no key stored, a slider at 1.0 gives 1 against
// 0, so 1 is written and saved; a second call at 1.0 finds 1 and writes nothing. The handle
// picture is set in both cases, because it may not match the slider yet even when the stored state
// does.
void PopUpSettings::StoreSwitch(paso::Slider* slider, const char* key) {
    if (!slider) return;
    const int on = slider->value() >= 1.0f ? 1 : 0;
    if (paso::SettingsStore::GetInt(key, 0) != on) {
        paso::SettingsStore::SetInt(key, on);
        paso::SettingsStore::Save();
    }
    ShowSwitch(slider, notificationsActive, notificationsInactive);
}

// StoreSwitch would not do here: it takes a missing key for 0, so switching off a voice that was
// never stored would seem unchanged and the voice would stay on.
void PopUpSettings::UpdateVoice() {
    paso::Slider* slider = voiceSlider.Get();
    if (!slider) return;
    const int on = slider->value() >= 1.0f ? 1 : 0;
    const bool changed = paso::SettingsStore::GetInt(VoicePrompts::kVoiceOnKey, 1) != on;
    if (changed) {
        paso::SettingsStore::SetInt(VoicePrompts::kVoiceOnKey, on);
        paso::SettingsStore::Save();
    }
    ShowSwitch(slider, notificationsActive, notificationsInactive);
    VoicePrompts* prompts = VoicePrompts::Find(engine());
    if (!prompts) return;
    // The prompts take over the stored setting before the sample is requested. The sample needs a
    // real switch to on, so opening the pop-up with the voice already on stays silent.
    prompts->ApplySettings();
    if (changed && on) prompts->Say(Caption(*slider));
}

void PopUpSettings::UpdateVoiceVolume() {
    paso::Slider* slider = voiceVolumeSlider.Get();
    if (!slider) return;
    // With 0.80 stored, a slider at 0.85 differs by 0.05 and goes on; one set back to 0.80 stays
    // under the 0.0001 tolerance and stops here.
    const float stored =
        paso::SettingsStore::GetFloat(VoicePrompts::kVoiceVolKey, VoicePrompts::kDefaultVolume);
    // Opening the pop-up sets the stored value again: only a real move stores and speaks.
    if (std::fabs(stored - slider->value()) < 1e-4f) return;
    paso::SettingsStore::SetFloat(VoicePrompts::kVoiceVolKey, slider->value());
    VoicePrompts* prompts = VoicePrompts::Find(engine());
    if (!prompts) return;
    prompts->ApplySettings();
    // While the slider is dragged the sample plays out instead of restarting at every step.
    const std::string caption = Caption(*slider);
    if (prompts->Speaking() != prompts->ClipFor(caption)) prompts->Say(caption);
}

// Reads the store and not the slider, so it needs no pop-up. At the large setting a label of 40
// units is scaled to 52, while one of 60 would reach 78 and is held at 72.
void PopUpSettings::ApplyTextSize(paso::Engine& engine) {
    paso::Renderer* renderer = engine.GetSystem<paso::Renderer>();
    if (!renderer) return;
    const bool large = paso::SettingsStore::GetInt(kTextSizeKey, 0) == 1;
    renderer->SetTextScale(large ? kLargeTextScale : 1.0f, kLargestText);
}

void PopUpSettings::UpdateTextSize() {
    // The order matters: ApplyTextSize reads the key that this call writes, and would otherwise
    // apply the previous size.
    StoreSwitch(textSizeSlider.Get(), kTextSizeKey);
    ApplyTextSize(engine());
}

}  // namespace paso::game
