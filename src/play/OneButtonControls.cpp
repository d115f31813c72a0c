/*
 * Reads the stored setting at start, a missing one meaning off, and switches the controls to
 * match. Apply changes only the scene and does not store the choice.
 */
#include "play/OneButtonControls.h"

#include "platform/GameObject.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Panel.h"
#include "play/Player.h"

namespace paso::game {

void OneButtonControls::Start() { Apply(SettingsStore::GetInt(Player::kOneButtonKey, 0) == 1); }

void OneButtonControls::Apply(bool on) {
    oneButton = on;
    if (tapArea) tapArea->SetActive(on);
    for (const Ref<GameObject>& control : attackControls) {
        if (control) control->SetActive(!on);
    }
    // The target itself stays shown and just stops receiving taps.
    if (specialTapTarget) specialTapTarget->raycastTarget = !on;
    if (keys) keys->controllerBackCancels = !on;
}

std::string OneButtonControls::Inspect() const {
    return std::string("{\"oneButton\":") + (oneButton ? "true" : "false") + "}";
}

}  // namespace paso::game
