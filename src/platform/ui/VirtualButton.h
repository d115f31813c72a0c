#pragma once

#include <string>

#include "platform/ui/Selectable.h"

namespace paso {

// An on-screen control that holds a named virtual button of the input while a finger (or the mouse)
// is down on it, so a touch control and its key read the same in the game ("Jump" is Space, pad A and
// this control). It acts on the press, not the release: a jump must start when the finger lands.
class VirtualButton : public Selectable {
public:
    std::string buttonName;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    std::string Inspect() const override;

protected:
    void OnDisable() override;

private:
    void Release();
    bool holding_ = false;
};

}  // namespace paso
