/*
 * Holds an on/off state and shows it by enabling or disabling the check graphic. The graphic is
 * updated before the listeners run, so they find the new state in place.
 */
#include "platform/ui/Toggle.h"

#include "platform/GameObject.h"

namespace paso {

void Toggle::Start() { UpdateGraphic(); }

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    // Also ends the recursion when a listener sets the state it was just given.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

std::string Toggle::Inspect() const {
    return std::string("{\"isOn\":") + (isOn_ ? "true" : "false") +
           ",\"interactable\":" + (interactable() ? "true" : "false") + "}";
}

}  // namespace paso
