#pragma once

#include <string>

#include "platform/Component.h"

namespace paso::game {

// What a control without words of its own (a picture button: the corner gear, a pop-up's cross) says
// when it takes the focus, for a child who finds the buttons with a controller or the keys.
class SpokenName : public paso::Component {
public:
    std::string text;

    std::string Inspect() const override;
};

}  // namespace paso::game
