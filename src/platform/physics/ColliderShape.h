#pragma once

#include <vector>

#include "platform/Vector2.h"

namespace paso {

// One convex piece of a collider in its object's space, already scaled: what a collider hands the
// physics world to build from. A collider may consist of several pieces (a capsule, a concave outline).
struct ColliderShape {
    enum class Kind { Circle, Polygon };

    Kind kind = Kind::Circle;
    // Circle: centre and radius.
    Vector2 center;
    float radius = 0.0f;
    // Polygon: a convex outline of 3 to 8 points.
    std::vector<Vector2> points;

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace paso
