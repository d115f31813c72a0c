#pragma once

#include "platform/Vector2.h"

namespace paso {

class Collider2D;

// The result of a ray or circle cast. The collider pointer stays valid until the end of the frame
// (removal of destroyed objects); keep a Ref<Collider2D> to hold on to it longer.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    // distance / cast length (0 when the cast starts inside the collider).
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace paso
