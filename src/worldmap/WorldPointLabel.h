#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"

namespace paso::game {

// Keeps a user-interface element over a point of the world (a capsule's number over its capsule,
// also while the camera scrolls). The element sits on a canvas with its anchors at the centre.
class WorldPointLabel : public Component {
public:
    Ref<GameObject> target;
    // World units from the target's position.
    Vector2 offset;

protected:
    void LateUpdate() override;
};

}  // namespace paso::game
