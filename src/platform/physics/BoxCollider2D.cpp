/*
 * Turns the box into one four-cornered polygon, with size and offset both scaled.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace paso {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    Reshape();
}

void BoxCollider2D::AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const {
    // fabs keeps the corners in the same winding order under a mirroring scale: width 2 at scale
    // -1 still gives half 1.
    const Vector2 half{0.5f * std::fabs(size_.x * scale.x), 0.5f * std::fabs(size_.y * scale.y)};
    const Vector2 c{offset().x * scale.x, offset().y * scale.y};
    ColliderShape box;
    box.kind = ColliderShape::Kind::Polygon;
    box.points = {{c.x - half.x, c.y - half.y},
                  {c.x + half.x, c.y - half.y},
                  {c.x + half.x, c.y + half.y},
                  {c.x - half.x, c.y + half.y}};
    out.push_back(std::move(box));
}

}  // namespace paso
