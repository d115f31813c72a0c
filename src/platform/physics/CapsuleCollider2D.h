#pragma once

#include "platform/physics/CapsuleDirection2D.h"
#include "platform/physics/Collider2D.h"

namespace paso {

// A rectangle with round ends: size is the full extent, the ends are half circles across the
// narrow side. A capsule shorter than it is wide becomes a circle.
class CapsuleCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

    void AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const override;

private:
    Vector2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace paso
