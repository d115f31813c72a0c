#pragma once

#include "platform/Vector2.h"

namespace paso {

// One point where two colliders touch, seen from the collider receiving the callback.
struct ContactPoint2D {
    Vector2 point;
    // Unit normal pointing from the other collider towards the receiving one.
    Vector2 normal;
    // Negative while the shapes overlap.
    float separation = 0.0f;
};

}  // namespace paso
