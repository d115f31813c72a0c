#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace paso::game {

// Plays the click of a button at the volume of the sound slider. It sits beside the button rather
// than in its actions, which the screens clear and wire again.
class ButtonClickSound : public paso::Component, public paso::PointerClickHandler {
public:
    std::string clip = "sounds/click.wav";

    void OnPointerClick(const paso::PointerEventData& event) override;
};

}  // namespace paso::game
