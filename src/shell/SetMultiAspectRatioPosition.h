#pragma once

#include "platform/Component.h"

namespace paso::game {

// Keeps a scenery piece at the same place relative to the view's width: its authored x, meant for a
// view `widthReference` world units wide, is scaled to the view the camera has.
class SetMultiAspectRatioPosition : public paso::Component {
public:
    float widthReference = 1.0f;

protected:
    void Start() override;
};

}  // namespace paso::game
