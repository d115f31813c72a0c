#pragma once

#include <string>

#include "platform/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace paso {

// An on/off control: a click flips it; its check graphic shows while on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs the change event when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& event) override;

    std::string Inspect() const override;

protected:
    void Start() override;

private:
    void UpdateGraphic();
    bool isOn_ = false;
};

}  // namespace paso
