#include "shell/PopUpSettings.h"

#include "platform/GameObject.h"
#include "platform/ui/Image.h"

void PopUpSettings::Show() { gameObject().SetActive(true); }

void PopUpSettings::Hide() { gameObject().SetActive(false); }

void PopUpSettings::TriggerHideAnim() { Hide(); }

void PopUpSettings::UpdateNotificationsHandel() {
    paso::Slider* slider = notificationsSlider.Get();
    if (!slider) return;
    paso::RectTransform* handle = slider->handleRect.Get();
    paso::Image* picture = handle ? handle->GetComponent<paso::Image>() : nullptr;
    if (!picture) return;
    picture->sprite = slider->value() >= 1.0f ? notificationsActive : notificationsInactive;
}
