/*
 * Turns pointer presses into a held virtual button of the Input system, with holding_ recording
 * whether this control owes a release.
 */
#include "platform/ui/VirtualButton.h"

#include "platform/Engine.h"
#include "platform/ui/Input.h"

namespace paso {

void VirtualButton::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    // A second press while held is ignored, so one release is enough.
    if (!IsInteractable() || holding_) return;
    if (auto* input = engine().GetSystem<Input>()) {
        input->SetVirtualButton(buttonName, true);
        holding_ = true;
    }
}

void VirtualButton::OnPointerUp(const PointerEventData& event) {
    Selectable::OnPointerUp(event);
    // Interactability is not checked here: a control switched off during the press still lets go
    // of its button.
    Release();
}

void VirtualButton::OnDisable() {
    Selectable::OnDisable();
    // A control hidden under a held finger must not leave its button held for ever.
    Release();
}

void VirtualButton::Release() {
    // Pointer up and disable may both arrive for one press; the second does nothing.
    if (!holding_) return;
    holding_ = false;
    if (auto* input = engine().GetSystem<Input>()) input->SetVirtualButton(buttonName, false);
}

std::string VirtualButton::Inspect() const {
    return std::string("{\"buttonName\":\"") + buttonName +
           "\",\"holding\":" + (holding_ ? "true" : "false") +
           ",\"interactable\":" + (interactable() ? "true" : "false") + "}";
}

}  // namespace paso
