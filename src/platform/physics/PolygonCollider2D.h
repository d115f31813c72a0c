#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace paso {

// A closed outline of points in its object's space, convex or not (a concave outline is cut into
// triangles). A sprite's outline can be passed as the points.
class PolygonCollider2D final : public Collider2D {
public:
    PolygonCollider2D();

    const std::vector<Vector2>& points() const { return points_; }
    // Fewer than three points, or a self-crossing outline, leaves the collider without a shape (logged
    // when the shape is built).
    void SetPoints(std::vector<Vector2> points);

    void AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace paso
