#include "shell/PopUpSettings.h"

#include "platform/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

namespace paso::game {

void PopUpSettings::Show() {
    gameObject().SetActive(true);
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

void PopUpSettings::UpdateNotificationsHandel() {
    paso::Slider* slider = notificationsSlider.Get();
    if (!slider) return;
    paso::RectTransform* handle = slider->handleRect.Get();
    paso::Image* picture = handle ? handle->GetComponent<paso::Image>() : nullptr;
    if (!picture) return;
    picture->sprite = slider->value() >= 1.0f ? notificationsActive : notificationsInactive;
}

}  // namespace paso::game
