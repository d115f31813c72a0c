/*
 * Turns a polygon outline into convex pieces that Box2D accepts. The stored points are shifted by
 * the offset and scaled into a ring, which is checked and put in counter-clockwise order before it
 * is split. A convex ring of at most eight points stays whole, and other rings are cut into
 * triangles. The helpers after the crossing test rely on that winding, so the order of steps in
 * AppendShapes matters.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace paso {

namespace {

constexpr std::size_t kMaxConvexPoints = 8;  // Box2D's limit for one polygon

// Positive when the path o, a, b turns left, zero when the three are in line: (0,0), (1,0), (1,1)
// gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Positive for counter-clockwise outlines; the default unit square gives 2.
float TwiceSignedArea(const std::vector<Vector2>& p) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i];
        const Vector2 b = p[(i + 1) % p.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum;
}

// Zero turns pass, so points on a straight edge are allowed. A star can also turn left at each
// corner, which is why crossings are ruled out first.
bool IsConvex(const std::vector<Vector2>& ccw) {
    for (std::size_t i = 0; i < ccw.size(); ++i) {
        if (Cross(ccw[i], ccw[(i + 1) % ccw.size()], ccw[(i + 2) % ccw.size()]) < 0.0f) return false;
    }
    return true;
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(c, d, a);
    const float d2 = Cross(c, d, b);
    const float d3 = Cross(a, b, c);
    const float d4 = Cross(a, b, d);
    // A zero means an end lies on the other segment's line, and that does not count as crossing.
    return ((d1 > 0.0f) != (d2 > 0.0f)) && ((d3 > 0.0f) != (d4 > 0.0f)) && d1 != 0.0f && d2 != 0.0f &&
           d3 != 0.0f && d4 != 0.0f;
}

bool SelfCrossing(const std::vector<Vector2>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Starts two edges on, because adjacent edges share a point.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    }
    return false;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise outline.
std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> ring) {
    std::vector<std::vector<Vector2>> out;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const Vector2 a = ring[(i + n - 1) % n];
            const Vector2 b = ring[i];
            const Vector2 c = ring[(i + 1) % n];
            const float turn = Cross(a, b, c);
            // A right turn is a reflex corner, whose triangle lies outside the outline.
            if (turn < 0.0f) continue;
            if (turn == 0.0f) {
                // A point on a straight stretch adds nothing.
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                // Points on the triangle's border block the cut too.
                if (InTriangle(ring[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // No corner could be cut, so the pieces found so far are dropped as well.
        if (!clipped) return {};
    }
    out.push_back(ring);
    return out;
}

}  // namespace

PolygonCollider2D::PolygonCollider2D()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Reshape();
}

void PolygonCollider2D::AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const {
    std::vector<Vector2> ring;
    ring.reserve(points_.size());
    for (Vector2 p : points_) ring.push_back({(p.x + offset().x) * scale.x, (p.y + offset().y) * scale.y});
    // A scale of zero on one axis flattens the outline and ends here through the area test.
    if (ring.size() < 3 || SelfCrossing(ring) || TwiceSignedArea(ring) == 0.0f) {
        Log::Error("polygon collider of " + gameObject().Path() +
                   " needs a simple outline of at least 3 points");
        return;
    }
    // Measured after scaling, since one negative scale axis mirrors the outline and flips its
    // winding.
    if (TwiceSignedArea(ring) < 0.0f) std::reverse(ring.begin(), ring.end());
    std::vector<std::vector<Vector2>> pieces;
    if (ring.size() <= kMaxConvexPoints && IsConvex(ring)) {
        pieces.push_back(std::move(ring));
    } else {
        pieces = Triangulate(std::move(ring));
    }
    for (std::vector<Vector2>& piece : pieces) {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Polygon;
        shape.points = std::move(piece);
        out.push_back(std::move(shape));
    }
}

}  // namespace paso
