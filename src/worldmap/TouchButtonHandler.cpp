/*
 * Passes pointer and lifecycle callbacks on to the event lists. Its one piece of state is held_: a
 * press sets it, a release, an exit or a disable clears it, and Update reads it to decide on
 * onHold.
 */
#include "worldmap/TouchButtonHandler.h"

namespace paso::game {

void TouchButtonHandler::OnPointerDown(const PointerEventData&) {
    held_ = true;
    onPress.Invoke();
}

void TouchButtonHandler::OnPointerUp(const PointerEventData&) {
    held_ = false;
    onRelease.Invoke();
}

void TouchButtonHandler::OnPointerEnter(const PointerEventData&) { onHover.Invoke(); }

// A finger that slides off the button lets it go: its picture must not stay pressed.
void TouchButtonHandler::OnPointerExit(const PointerEventData&) {
    if (!held_) return;
    held_ = false;
    onRelease.Invoke();
}

void TouchButtonHandler::OnEnable() { onEnable.Invoke(); }

void TouchButtonHandler::OnDisable() {
    // A press cut short by disabling is reported through onDisable alone, and onHold does not
    // resume when the button comes back.
    held_ = false;
    onDisable.Invoke();
}

void TouchButtonHandler::Update() {
    if (held_) onHold.Invoke();
}

std::string TouchButtonHandler::Inspect() const {
    return std::string("{\"isButton\":") + (isButton ? "true" : "false") +
           ",\"layerID\":" + std::to_string(layerID) + ",\"held\":" + (held_ ? "true" : "false") + "}";
}

}  // namespace paso::game
