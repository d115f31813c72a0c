#pragma once

#include "platform/Component.h"

namespace paso::game {

// Stretches a background, authored one world unit square, over the main camera's whole view.
class ScaleFillAspect : public paso::Component {
protected:
    void Start() override;
};

}  // namespace paso::game
