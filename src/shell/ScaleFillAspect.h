#pragma once

#include "platform/Component.h"

namespace paso::game {

// Stretches a background, authored one world unit square, over the main camera's whole view, its
// picture repeated every kTileSize world units.
class ScaleFillAspect : public paso::Component {
public:
    static constexpr float kTileSize = 2.56f;

protected:
    void Start() override;
};

}  // namespace paso::game
