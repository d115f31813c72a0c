/*
 * Runs the click listeners for pointer clicks and calls from code alike, both going through Press
 * and its interactable check.
 */
#include "platform/ui/Button.h"

namespace paso {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

std::string Button::Inspect() const {
    return std::string("{\"interactable\":") + (interactable() ? "true" : "false") +
           ",\"actions\":" + std::to_string(onClick.listenerCount()) + "}";
}

}  // namespace paso
