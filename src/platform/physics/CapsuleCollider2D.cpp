/*
 * Builds the capsule from its scaled measurements, as two circles and a polygon, or as a single
 * circle when no straight part is left.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include <cmath>

namespace paso {

void CapsuleCollider2D::SetSize(Vector2 size) {
    size_ = size;
    Reshape();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    Reshape();
}

void CapsuleCollider2D::AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const {
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    // The scale is applied before the radius is taken, so an uneven scale changes the proportions
    // but the ends stay round.
    const float across = std::fabs(vertical ? size_.x * scale.x : size_.y * scale.y);
    const float along = std::fabs(vertical ? size_.y * scale.y : size_.x * scale.x);
    const Vector2 c{offset().x * scale.x, offset().y * scale.y};
    const float radius = 0.5f * across;
    // Distance from the middle to each end circle's center. An upright 0.5 by 1 capsule at scale 1
    // has radius 0.25 and straight 0.25, so it reaches 0.5 each way.
    const float straight = 0.5f * along - radius;
    const Vector2 axis = vertical ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
    const Vector2 side = vertical ? Vector2{1.0f, 0.0f} : Vector2{0.0f, 1.0f};

    // Box2D has no capsule of its own: two end circles and the box between them.
    ColliderShape end;
    end.kind = ColliderShape::Kind::Circle;
    end.radius = radius;
    if (straight <= 0.0f) {
        end.center = c;
        out.push_back(end);
        return;
    }
    end.center = c + axis * straight;
    out.push_back(end);
    end.center = c - axis * straight;
    out.push_back(end);
    ColliderShape middle;
    middle.kind = ColliderShape::Kind::Polygon;
    middle.points = {c - axis * straight - side * radius, c - axis * straight + side * radius,
                     c + axis * straight + side * radius, c + axis * straight - side * radius};
    out.push_back(std::move(middle));
}

}  // namespace paso
