/*
 * Turns the circle into one shape with scaled center and radius.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace paso {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Reshape();
}

void CircleCollider2D::AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const {
    ColliderShape circle;
    circle.kind = ColliderShape::Kind::Circle;
    circle.center = {offset().x * scale.x, offset().y * scale.y};
    // The shape has a single radius, so the larger axis scale wins: radius 0.5 at scale (2, -3)
    // gives 1.5.
    circle.radius = std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    out.push_back(std::move(circle));
}

}  // namespace paso
