#pragma once

#include "platform/Component.h"
#include "platform/ui/Color.h"

namespace paso {

// Something drawn in a user-interface rectangle (an image or a label).
class Graphic : public Component {
public:
    Color color = Color::White();
    // False lets the pointer pass through to what lies below.
    bool raycastTarget = true;

    // The colour a control's state lays over the graphic (hover, pressed, disabled), multiplied in.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }
    Color DrawColor() const { return color * stateTint_; }

private:
    Color stateTint_ = Color::White();
};

}  // namespace paso
