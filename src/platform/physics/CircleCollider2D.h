#pragma once

#include "platform/physics/Collider2D.h"

namespace paso {

// A circle; under uneven scale it takes the larger of the two scale factors.
class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace paso
