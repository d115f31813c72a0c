#include "shell/PopUpSettings.h"

#include "platform/GameObject.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

namespace paso::game {

void PopUpSettings::Show() {
    gameObject().SetActive(true);
    if (paso::Slider* assist = jumpAssistSlider.Get())
        assist->SetValue(paso::SettingsStore::GetInt(kJumpAssistKey, 0) == 1 ? 1.0f : 0.0f);
    // The animator keeps its state while hidden: each opening plays the entrance again.
    if (auto* animator = GetComponent<paso::Animator>()) animator->Play(kShowState);
}

void PopUpSettings::Hide() { gameObject().SetActive(false); }

void PopUpSettings::TriggerHideAnim() {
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

// A slider that acts as a switch shows its state on its handle.
void ShowSwitch(paso::Slider* slider, const paso::Sprite& on, const paso::Sprite& off) {
    if (!slider) return;
    paso::RectTransform* handle = slider->handleRect.Get();
    paso::Image* picture = handle ? handle->GetComponent<paso::Image>() : nullptr;
    if (!picture) return;
    picture->sprite = slider->value() >= 1.0f ? on : off;
}

}  // namespace

void PopUpSettings::UpdateNotificationsHandel() {
    ShowSwitch(notificationsSlider.Get(), notificationsActive, notificationsInactive);
}

void PopUpSettings::UpdateJumpAssist() {
    paso::Slider* slider = jumpAssistSlider.Get();
    if (!slider) return;
    const int on = slider->value() >= 1.0f ? 1 : 0;
    if (paso::SettingsStore::GetInt(kJumpAssistKey, 0) != on) {
        paso::SettingsStore::SetInt(kJumpAssistKey, on);
        paso::SettingsStore::Save();
    }
    ShowSwitch(slider, notificationsActive, notificationsInactive);
}

}  // namespace paso::game
