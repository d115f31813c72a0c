/*
 * Answers spatial queries against the Box2D world and passes settings, steps and component
 * removals on to PhysicsWorldState, which owns that world. Overlap, point, sweep and pick queries
 * share one path: QueryAccepted walks the fixtures whose boxes meet a region, drops those that
 * Accepts refuses, and a lambda makes the exact test and decides whether to go on. Raycast walks
 * the broad phase tree itself instead. The query methods only read the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorldState.h"

namespace paso {

namespace {

// Box2D needs finite casts; farther than this nothing in a level is reached anyway.
constexpr float kMaxCastDistance = 1.0e5f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The two points may come in any order, so a sweep to the left works too: (5, 0) to (-5, 0) with
// margin 1 gives x from -6 to 6 and y from -1 to 1.
b2AABB BoxAround(Vector2 a, Vector2 b, float margin) {
    b2AABB box;
    box.lowerBound = {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin};
    box.upperBound = {std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin};
    return box;
}

// Hands `test` each fixture whose box meets the region and whose collider the query accepts, in
// Box2D's order, until it returns true; the exact test is left to it. Nothing is gathered first.
template <class Test>
class AcceptedFixtures final : public b2QueryCallback {
public:
    AcceptedFixtures(const PhysicsWorldState& state, LayerMask mask, const GameObject* exclude, Test test)
        : state_(state), mask_(mask), exclude_(exclude), test_(std::move(test)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        // The collider is used without a null check, which relies on AttachFixtures storing it in
        // every fixture it creates.
        Collider2D* c = PhysicsWorldState::ColliderOf(fixture);
        if (!state_.Accepts(*c, mask_, exclude_)) return true;
        // False ends Box2D's query.
        return !test_(fixture, c);
    }

private:
    const PhysicsWorldState& state_;
    LayerMask mask_;
    const GameObject* exclude_;
    Test test_;
};

template <class Test>
void QueryAccepted(const PhysicsWorldState& state, const b2AABB& box, LayerMask mask,
                   const GameObject* exclude, Test test) {
    AcceptedFixtures<Test> query(state, mask, exclude, std::move(test));
    state.world.QueryAABB(&query, box);
}

// Tests each child of the fixture's shape at its body's current place. Box2D pads the boxes in its
// tree, so a fixture reported by the query need not touch the probe.
bool ShapeOverlaps(const b2Shape& probe, const b2Transform& at, const b2Fixture* f) {
    const b2Shape* shape = f->GetShape();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
        if (b2TestOverlap(&probe, 0, shape, child, at, f->GetBody()->GetTransform())) return true;
    }
    return false;
}

// A collider of several pieces can match once per fixture but is listed once.
void AddOnce(std::vector<Collider2D*>& out, Collider2D* c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<PhysicsWorldState>()) {}

// Defined here because deleting through the unique_ptr needs the complete PhysicsWorldState.
PhysicsWorld::~PhysicsWorld() = default;

Vector2 PhysicsWorld::gravity() const { return FromB2(state_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) { state_->world.SetGravity(ToB2(gravity)); }

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    // Zero and negative counts become 1, so each step runs both solvers at least once.
    state_->velocityIterations = std::max(1, velocityIterations);
    state_->positionIterations = std::max(1, positionIterations);
}

bool PhysicsWorld::queriesHitTriggers() const { return state_->queriesHitTriggers; }

void PhysicsWorld::SetQueriesHitTriggers(bool hit) { state_->queriesHitTriggers = hit; }

PhysicsLayers& PhysicsWorld::layers() { return state_->layers; }

const PhysicsLayers& PhysicsWorld::layers() const { return state_->layers; }

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, LayerMask mask,
                                                        const GameObject* exclude) const {
    std::vector<Collider2D*> out;
    // Written this way round to turn away NaN along with negative radii. A radius of 0 goes on as
    // a tiny circle.
    if (!(radius >= 0.0f)) return out;
    b2CircleShape circle;
    circle.m_radius = std::max(radius, b2_epsilon);
    b2Transform at;
    at.Set(ToB2(point), 0.0f);
    QueryAccepted(*state_, BoxAround(point, point, radius), mask, exclude, [&](b2Fixture* f, Collider2D* c) {
        if (ShapeOverlaps(circle, at, f)) AddOnce(out, c);
        // Returning false keeps the walk going, since all matches are wanted.
        return false;
    });
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vector2 center, Vector2 size, LayerMask mask,
                                                     const GameObject* exclude) const {
    std::vector<Collider2D*> out;
    if (!(size.x >= 0.0f && size.y >= 0.0f)) return out;
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of (4, 2) becomes 2 and 1. A side of 0 is lifted to
    // b2_epsilon so that the polygon keeps some area.
    box.SetAsBox(std::max(size.x * 0.5f, b2_epsilon), std::max(size.y * 0.5f, b2_epsilon));
    b2Transform at;
    at.Set(ToB2(center), 0.0f);
    const Vector2 half{size.x * 0.5f, size.y * 0.5f};
    QueryAccepted(*state_, BoxAround(center - half, center + half, 0.0f), mask, exclude,
                  [&](b2Fixture* f, Collider2D* c) {
                      if (ShapeOverlaps(box, at, f)) AddOnce(out, c);
                      return false;
                  });
    return out;
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 point, float radius, LayerMask mask,
                                        const GameObject* exclude) const {
    if (!(radius >= 0.0f)) return nullptr;
    b2CircleShape circle;
    circle.m_radius = std::max(radius, b2_epsilon);
    b2Transform at;
    at.Set(ToB2(point), 0.0f);
    Collider2D* found = nullptr;
    QueryAccepted(*state_, BoxAround(point, point, radius), mask, exclude, [&](b2Fixture* f, Collider2D* c) {
        // The first match ends the walk, so among several overlapping colliders the tree order
        // decides, not the distance.
        if (ShapeOverlaps(circle, at, f)) found = c;
        return found != nullptr;
    });
    return found;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask, const GameObject* exclude) const {
    Collider2D* found = nullptr;
    QueryAccepted(*state_, BoxAround(point, point, b2_epsilon), mask, exclude,
                  [&](b2Fixture* f, Collider2D* c) {
                      if (f->TestPoint(ToB2(point))) found = c;
                      return found != nullptr;
                  });
    return found;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                                   const GameObject* exclude) const {
    // A direction that normalises to zero is a miss, even when the origin lies inside a collider.
    const Vector2 dir = direction.Normalized();
    if (dir == Vector2{}) return {};
    distance = std::min(distance, kMaxCastDistance);
    // A distance of zero, below zero or NaN leaves no ray, so only the origin itself is tested.
    if (!(distance > 0.0f)) {
        if (Collider2D* inside = OverlapPoint(origin, mask, exclude))
            return {inside, origin, -dir, 0.0f, 0.0f};
        return {};
    }

    // One walk of Box2D's tree answers both questions: every leaf holding the origin lies on the ray, so
    // it is met whatever the ray has hit so far, in the order a point query would meet it. The first
    // accepted collider holding the origin wins at distance 0; otherwise the nearest accepted hit does,
    // found as b2World::RayCast finds it.
    class InsideOrClosest {
    public:
        InsideOrClosest(const PhysicsWorldState& state, LayerMask mask, const GameObject* exclude,
                        b2Vec2 origin)
            : state_(state), mask_(mask), exclude_(exclude), origin_(origin) {}
        // The return value steers the walk: 0 ends it, input.maxFraction leaves the ray as it is,
        // and a smaller fraction shortens it. After a hit at 0.4 on a ray of length 10 only the
        // first 4 units are still searched, so a later hit is no farther and may simply overwrite
        // the earlier one.
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(
                state_.world.GetContactManager().m_broadPhase.GetUserData(proxyId));
            b2Fixture* fixture = proxy->fixture;
            Collider2D* c = PhysicsWorldState::ColliderOf(fixture);
            // A fixture the query does not take leaves the ray as it is, without being tested.
            if (!state_.Accepts(*c, mask_, exclude_)) return input.maxFraction;
            if (fixture->TestPoint(origin_)) {
                inside = c;
                return 0.0f;
            }
            b2RayCastOutput output;
            if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
            const float fraction = output.fraction;
            const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            hit = {c, FromB2(point), FromB2(output.normal), 0.0f, fraction};
            return fraction;
        }
        Collider2D* inside = nullptr;
        RaycastHit2D hit;

    private:
        const PhysicsWorldState& state_;
        LayerMask mask_;
        const GameObject* exclude_;
        b2Vec2 origin_;
    };
    InsideOrClosest walk(*state_, mask, exclude, ToB2(origin));
    b2RayCastInput input;
    input.p1 = ToB2(origin);
    input.p2 = ToB2(origin + dir * distance);
    input.maxFraction = 1.0f;
    state_->world.GetContactManager().m_broadPhase.RayCast(&walk, input);
    // The inside case is asked first because a hit found earlier in the walk may still be stored.
    if (walk.inside) return {walk.inside, origin, -dir, 0.0f, 0.0f};
    // The fraction counts along the whole ray: 0.25 of a ray of 8 is a distance of 2.
    if (walk.hit) walk.hit.distance = walk.hit.fraction * distance;
    return walk.hit;
}

RaycastHit2D PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                      LayerMask mask, const GameObject* exclude) const {
    // A circle without size is cast as a ray; negative and NaN radii take the same way.
    if (!(radius > 0.0f)) return Raycast(origin, direction, distance, mask, exclude);
    const Vector2 dir = direction.Normalized();
    // Overlap is settled before direction and distance are checked, so a circle that does not move
    // still reports what it touches. With a zero direction the normal is zero as well.
    if (Collider2D* touching = OverlapCircle(origin, radius, mask, exclude)) {
        return {touching, origin, -dir, 0.0f, 0.0f};
    }
    distance = std::min(distance, kMaxCastDistance);
    if (dir == Vector2{} || !(distance > 0.0f)) return {};

    const Vector2 translation = dir * distance;
    b2CircleShape circle;
    circle.m_radius = radius;
    RaycastHit2D best;
    float bestLambda = std::numeric_limits<float>::max();
    auto sweep = [&](b2Fixture* f, Collider2D* c) {
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2ShapeCastInput input;
            // The fixture is side A and stands still; the circle is side B and moves by
            // translationB. lambda is the share of that path covered at the first touch.
            input.proxyA.Set(shape, child);
            input.transformA = f->GetBody()->GetTransform();
            input.proxyB.Set(&circle, 0);
            input.transformB.Set(ToB2(origin), 0.0f);
            input.translationB = ToB2(translation);
            b2ShapeCastOutput output;
            // At equal lambda the fixture met first stays the best.
            if (!b2ShapeCast(&output, &input) || output.lambda >= bestLambda) continue;
            bestLambda = output.lambda;
            Vector2 normal = FromB2(output.normal);
            // Face the normal against the sweep, whichever way the solver reports it.
            if (Vector2::Dot(normal, dir) > 0.0f) normal = -normal;
            best = {c, FromB2(output.point), normal, output.lambda * distance, output.lambda};
        }
        // The walk is not cut short: fixtures come in tree order, so a nearer one may still
        // follow.
        return false;
    };
    QueryAccepted(*state_, BoxAround(origin, origin + translation, radius), mask, exclude, sweep);
    return best;
}

GameObject* PhysicsWorld::PickObject(Vector2 worldPoint, LayerMask mask) const {
    GameObject* best = nullptr;
    float bestZ = 0.0f;
    QueryAccepted(*state_, BoxAround(worldPoint, worldPoint, b2_epsilon), mask, nullptr,
                  [&](b2Fixture* f, Collider2D* c) {
                      if (!f->TestPoint(ToB2(worldPoint))) return false;
                      GameObject& go = c->gameObject();
                      const float z = go.transform().position().z;
                      // The comparison makes the result independent of the tree order: of two
                      // objects at z 0 with ids 4 and 9, the one with 9 wins whichever is met
                      // first.
                      if (!best || z < bestZ || (z == bestZ && go.InstanceId() > best->InstanceId())) {
                          best = &go;
                          bestZ = z;
                      }
                      return false;
                  });
    return best;
}

int PhysicsWorld::TouchingContactCount() const {
    int count = 0;
    // This counts Box2D contacts, not collider pairs, so a collider touching with two pieces adds
    // 2. The list also holds contacts whose boxes meet while the shapes do not, hence the test.
    for (const b2Contact* c = state_->world.GetContactList(); c; c = c->GetNext()) {
        if (c->IsTouching()) ++count;
    }
    return count;
}

void PhysicsWorld::FixedStep(Engine& engine, float seconds) {
    (void)engine;
    state_->Step(seconds);
}

void PhysicsWorld::OnComponentRemoved(Component& component) { state_->OnComponentRemoved(component); }

}  // namespace paso
