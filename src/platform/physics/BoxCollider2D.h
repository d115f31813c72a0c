#pragma once

#include "platform/physics/Collider2D.h"

namespace paso {

// An axis-aligned rectangle in its object's space (turned with the object).
class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

    void AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace paso
