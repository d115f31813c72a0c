#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Json.h"

namespace paso::game {

// What a control without words of its own (a picture button: the corner gear, a pop-up's cross) says
// when it takes the focus, for a child who finds the buttons with a controller or the keys.
class SpokenName : public paso::Component {
public:
    std::string text;
    PASO_JSON_FIELDS(text)

    std::string Inspect() const override { return paso::Json::Write(*this); }
};

}  // namespace paso::game
