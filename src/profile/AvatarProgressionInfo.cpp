/*
 * Steps through its pages by swapping the listener of a single button. Awake installs the page
 * turn and the page turn installs the closing step, so the listener itself records which press
 * comes next and no page counter is kept.
 */
#include "profile/AvatarProgressionInfo.h"

#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace paso::game {

void AvatarProgressionInfo::Awake() {
    if (!continueButton) return;
    continueButton->onClick.RemoveAllListeners();
    const paso::Ref<AvatarProgressionInfo> self(this);
    continueButton->onClick.AddListener([self] {
        if (self) self->ShowEnergyPage();
    });
}

// Reached only through the listener Awake puts on `continueButton`, hence no test for the button
// here.
void AvatarProgressionInfo::ShowEnergyPage() {
    if (title) title->text = kEnergyTitle;
    if (expPanel) expPanel->SetActive(false);
    if (energyPanel) energyPanel->SetActive(true);
    // Replaced from inside the running action: the list takes the change from the next press.
    continueButton->onClick.RemoveAllListeners();
    const paso::Ref<AvatarProgressionInfo> self(this);
    continueButton->onClick.AddListener([self] {
        if (self) self->OpenWristbandPanel();
    });
}

void AvatarProgressionInfo::OpenWristbandPanel() {
    // With no wristband panel set, the press just closes this one.
    gameObject().SetActive(false);
    if (wristbandPanel) wristbandPanel->SetActive(true);
}

std::string AvatarProgressionInfo::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("title");
    w.String(title ? title->text : std::string());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
