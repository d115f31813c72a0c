/*
 * Tracks whether a control is hovered, pressed and interactable, and shows the result as one tint
 * on its target graphic. Pointer events, enabling, disabling and SetInteractable update the flags
 * as needed and then end in ApplyTint, which works the colour out afresh from them.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace paso {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    hovered_ = false;
    pressed_ = false;
    ApplyTint();
}

void Selectable::SetInteractable(bool interactable) {
    // Only a change from off to on restarts this time; repeating true keeps the earlier one, so
    // readySince does not move.
    if (interactable && !interactable_) interactableSince_ = engine().time().unscaledTimeAsDouble();
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

double Selectable::readySince() const { return std::max(activeSince(), interactableSince_); }

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

// The order sets the precedence: disabled hides pressed, and pressed hides hovered.
void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (!interactable_) {
        g->SetStateTint(colors.disabledColor);
    } else if (pressed_) {
        g->SetStateTint(colors.pressedColor);
    } else if (hovered_) {
        g->SetStateTint(colors.highlightedColor);
    } else {
        g->SetStateTint(colors.normalColor);
    }
}

}  // namespace paso
