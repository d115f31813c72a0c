/*
 * Keeps the Box2D world in line with the game's bodies and colliders and turns its contacts into
 * callbacks. Each registered body or collider has a record in a dense vector, and its slot_ is the
 * index there. Step pushes changed transforms in, advances the world, copies the results back and
 * then dispatches. Box2D's begin and end callbacks only keep the books: pairs_, its index
 * pairIndex_ and the queue events_. Game code is called later, from DispatchEvents and
 * DispatchStays, when Box2D is no longer locked and may be changed.
 */
#include "platform/physics/PhysicsWorldState.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace paso {

namespace {

// Positive degrees turn counterclockwise: (1, 0) by 90 gives (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Box2D asserts on polygons whose points weld together or lie on a line; such pieces are skipped.
bool UsablePolygon(const std::vector<b2Vec2>& points) {
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
    // At Box2D's default slop of 0.005, points within 0.0025 of each other count as welded, and
    // twice the area has to exceed 0.0001.
    const float weld = 0.5f * b2_linearSlop;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            if (b2DistanceSquared(points[i], points[j]) <= weld * weld) return false;
        }
    }
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
        twiceArea += b2Cross(points[i], points[(i + 1) % points.size()]);
    // The sign only tells the winding, so outlines of either winding pass.
    return std::fabs(twiceArea) > 4.0f * b2_linearSlop * b2_linearSlop;
}

}  // namespace

PhysicsWorldState::PhysicsWorldState() {
    // The world keeps bare pointers to this object, which therefore has to stay at one address.
    world.SetContactListener(this);
    world.SetContactFilter(this);
}

PhysicsWorldState::~PhysicsWorldState() {
    // Components that outlive the world must not call back into it.
    for (ColliderRecord& r : colliders_) {
        r.collider->world_ = nullptr;
        r.collider->slot_ = -1;
        r.collider->attached_ = nullptr;
    }
    for (BodyRecord& r : bodies_) {
        r.rb->world_ = nullptr;
        r.rb->slot_ = -1;
    }
    world.SetContactListener(nullptr);
}

// Null while rb is out of the world; ApplyMass and RefreshBody then do nothing.
b2Body* PhysicsWorldState::BodyOf(const Rigidbody2D& rb) const {
    return rb.slot_ >= 0 ? bodies_[static_cast<std::size_t>(rb.slot_)].body : nullptr;
}

// Builds the body from the transform and the values stored in rb, among them the velocities
// RemoveBody saved if it was in the world before. Box2D works in radians, the component in
// degrees. Calling it again for a registered body does nothing.
void PhysicsWorldState::AddBody(Rigidbody2D& rb) {
    if (rb.slot_ >= 0) return;
    const Transform& t = rb.transform();
    const Vector3 p = t.position();
    const float rotation = t.rotation();
    b2BodyDef def;
    def.type = ToB2(rb.bodyType_);
    def.position = {p.x, p.y};
    def.angle = rotation * Mathf::Deg2Rad;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    b2Body* body = world.CreateBody(&def);
    rb.world_ = this;
    // The slot has to be set before ApplyMass and the loop below, because BodyOf and FindBodyFor
    // treat a body without one as absent.
    rb.slot_ = static_cast<int>(bodies_.size());
    // The pose is stored as last seen, so the next PushTransforms does not take it for a move. The
    // final true makes PullTransforms read the body after its first step even if it has already
    // fallen asleep.
    bodies_.push_back({&rb, body, p, rotation, true});
    ApplyMass(rb);

    // Colliders below that stood as scenery or hung on a body further up now hang on this one.
    for (ColliderRecord& record : colliders_) {
        const Collider2D& c = *record.collider;
        if (&c.gameObject() != &rb.gameObject() && !c.transform().IsChildOf(rb.transform())) continue;
        // A collider with a nearer body keeps it: FindBodyFor returns that body again and the
        // fixtures stay untouched.
        if (FindBodyFor(c) == c.attached_ && record.body) continue;
        DetachFixtures(record);
        AttachFixtures(record);
    }
}

// The order matters. Colliders come off first, while the slot is still valid for ApplyMass; then
// the velocities are saved and the Box2D body is destroyed. The slot is cleared before the
// colliders are hung again, so that FindBodyFor passes over rb.
void PhysicsWorldState::RemoveBody(Rigidbody2D& rb) {
    if (rb.slot_ < 0) return;
    const std::size_t slot = static_cast<std::size_t>(rb.slot_);
    b2Body* body = bodies_[slot].body;
    // Collected here because DetachFixtures clears attached_, after which nothing else tells which
    // colliders hung on this body.
    std::vector<Collider2D*> hung;
    for (ColliderRecord& record : colliders_) {
        if (record.collider->attached_ != &rb) continue;
        DetachFixtures(record);
        hung.push_back(record.collider);
    }
    // Kept for when the object comes back.
    rb.velocity_ = FromB2(body->GetLinearVelocity());
    rb.angularVelocity_ = body->GetAngularVelocity() * Mathf::Rad2Deg;
    world.DestroyBody(body);
    if (slot + 1 != bodies_.size()) {
        // The last record fills the gap and its component learns the new slot. Removing slot 1 of
        // 4 moves record 3 to slot 1 and leaves the other indices alone.
        bodies_[slot] = bodies_.back();
        bodies_[slot].rb->slot_ = static_cast<int>(slot);
    }
    bodies_.pop_back();
    rb.slot_ = -1;
    rb.world_ = nullptr;

    // Colliders that stay active fall back to a body further up or to scenery; the others are
    // leaving too and only wait for their own OnDisable.
    for (Collider2D* c : hung) {
        if (c->slot_ < 0 || !c->enabled() || c->IsMarkedForDestroy() || !c->gameObject().activeInHierarchy())
            continue;
        AttachFixtures(colliders_[static_cast<std::size_t>(c->slot_)]);
    }
}

// Applies changed settings to the existing body, so its fixtures stay. ApplyMass comes last
// because changing the type or the fixed rotation makes Box2D recompute the mass from the
// densities.
void PhysicsWorldState::RefreshBody(Rigidbody2D& rb) {
    b2Body* body = BodyOf(rb);
    if (!body) return;
    const b2BodyType type = ToB2(rb.bodyType_);
    if (body->GetType() != type) body->SetType(type);
    body->SetGravityScale(rb.gravityScale_);
    body->SetFixedRotation(rb.freezeRotation_);
    ApplyMass(rb);
}

void PhysicsWorldState::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = BodyOf(rb);
    if (!body || body->GetType() != b2_dynamicBody) return;
    // This recomputes the mass from the fixtures' densities and so drops an earlier override. With
    // automatic mass that is already the result.
    body->ResetMassData();
    if (rb.useAutoMass_) return;
    // If the densities give mass 2 and inertia 0.5 and mass_ is 6, the body ends with mass 6 and
    // inertia 1.5. If they give no mass, the inertia becomes 0 and torques do not turn the body.
    b2MassData data;
    body->GetMassData(&data);
    // Kept above zero because Box2D replaces a mass of zero or less by 1.
    const float mass = std::max(rb.mass_, 1e-4f);
    // The inertia keeps the shape's distribution, scaled to the chosen mass.
    data.I = data.mass > 0.0f ? data.I * (mass / data.mass) : 0.0f;
    data.mass = mass;
    body->SetMassData(&data);
}

// Walks from the collider's own object to the root. A body that is not in the world is passed
// over, so switching one off lets its colliders hang on a body further up.
Rigidbody2D* PhysicsWorldState::FindBodyFor(const Collider2D& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->slot_ >= 0) return rb;
    }
    return nullptr;
}

void PhysicsWorldState::AddCollider(Collider2D& collider) {
    if (collider.slot_ >= 0) return;
    collider.world_ = this;
    // The index the record is about to get, so it must be taken before push_back. AttachFixtures
    // needs the record in place.
    collider.slot_ = static_cast<int>(colliders_.size());
    ColliderRecord record;
    record.collider = &collider;
    colliders_.push_back(std::move(record));
    AttachFixtures(colliders_.back());
}

void PhysicsWorldState::RemoveCollider(Collider2D& collider) {
    if (collider.slot_ < 0) return;
    const std::size_t slot = static_cast<std::size_t>(collider.slot_);
    // Destroying the fixtures ends their contacts: the exits are recorded here.
    DetachFixtures(colliders_[slot]);
    if (slot + 1 != colliders_.size()) {
        // As in RemoveBody, the last record fills the gap. Without the new slot_ the moved
        // collider would later act on another collider's record.
        colliders_[slot] = std::move(colliders_.back());
        colliders_[slot].collider->slot_ = static_cast<int>(slot);
    }
    colliders_.pop_back();
    collider.slot_ = -1;
    collider.world_ = nullptr;
}

// Rebuilding ends the collider's contacts. A pair that touched before gets its exit, and an enter
// again if the new fixtures touch in a later step.
void PhysicsWorldState::RebuildCollider(Collider2D& collider) {
    if (collider.slot_ < 0) return;
    ColliderRecord& record = colliders_[static_cast<std::size_t>(collider.slot_)];
    DetachFixtures(record);
    AttachFixtures(record);
}

// Expects a record without fixtures, either new or just detached. It picks the body, places the
// pieces in that body's space and creates a fixture for each usable one. The scale, layer and pose
// stored along the way are what PushTransforms later compares against.
void PhysicsWorldState::AttachFixtures(ColliderRecord& record) {
    Collider2D& c = *record.collider;
    const Transform& t = c.transform();
    Rigidbody2D* rb = FindBodyFor(c);
    const Vector3 p = t.position();
    const float rotation = t.rotation();
    record.scale = t.lossyScale();
    record.layer = c.gameObject().layer();
    // Where the collider sits within its body's space. Both stay zero when the body stands at the
    // collider's own transform.
    Vector2 place;
    float turn = 0.0f;
    if (rb) {
        record.body = BodyOf(*rb);
        record.ownsBody = false;
        record.position = {};
        record.rotation = 0.0f;
        if (&rb->gameObject() != &c.gameObject()) {
            const Transform& bt = rb->transform();
            const float bodyRotation = bt.rotation();
            // With the body at (10, 0) turned by 90 degrees and the collider at (10, 2), the
            // difference (0, 2) turned back by 90 gives (2, 0).
            record.position = Rotate(p.xy() - bt.position().xy(), -bodyRotation);
            record.rotation = rotation - bodyRotation;
            place = record.position;
            turn = record.rotation;
        }
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = rotation * Mathf::Deg2Rad;
        record.body = world.CreateBody(&def);
        record.ownsBody = true;
        // For scenery the stored pose is in world space, for a collider on a body it is relative
        // to that body. PushTransforms has one branch for each.
        record.position = p.xy();
        record.rotation = rotation;
    }
    c.attached_ = rb;

    record.shapes.clear();
    c.AppendShapes(record.scale.xy(), record.shapes);
    b2FixtureDef def;
    def.density = c.density_;
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.isSensor = c.isTrigger_;
    // The way back from a fixture to its collider, on which queries and contact callbacks depend.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    for (const ColliderShape& shape : record.shapes) {
        if (shape.kind == ColliderShape::Kind::Circle) {
            // Circles no larger than Box2D's slop are left out, and NaN radii with them. A
            // collider that loses all its pieces this way stays registered, with a body but
            // without fixtures.
            if (!(shape.radius > b2_linearSlop)) continue;
            b2CircleShape circle;
            circle.m_p = ToB2(place + Rotate(shape.center, turn));
            circle.m_radius = shape.radius;
            // CreateFixture copies the shape, so a local one is enough.
            def.shape = &circle;
            record.fixtures.push_back(record.body->CreateFixture(&def));
        } else {
            std::vector<b2Vec2> points;
            points.reserve(shape.points.size());
            for (Vector2 q : shape.points) points.push_back(ToB2(place + Rotate(q, turn)));
            if (!UsablePolygon(points)) continue;
            b2PolygonShape polygon;
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            def.shape = &polygon;
            record.fixtures.push_back(record.body->CreateFixture(&def));
        }
    }
    // Box2D recomputes the mass from the densities as fixtures are added, so a mass chosen by the
    // game has to be applied again.
    if (rb) ApplyMass(*rb);
}

void PhysicsWorldState::DetachFixtures(ColliderRecord& record) {
    if (!record.body) return;
    // Box2D calls EndContact from here for each touching contact, and EndContact reads the
    // collider, which must therefore still be alive.
    for (b2Fixture* f : record.fixtures) record.body->DestroyFixture(f);
    record.fixtures.clear();
    Rigidbody2D* rb = record.collider->attached_;
    if (record.ownsBody) {
        // The static body made for scenery belongs to the record and goes with it. A Rigidbody2D's
        // body stays and only has its mass worked out anew.
        world.DestroyBody(record.body);
    } else if (rb) {
        ApplyMass(*rb);
    }
    record.body = nullptr;
    record.ownsBody = false;
    record.collider->attached_ = nullptr;
}

// Brings changes made by game code into Box2D before the step: first the poses of the bodies, then
// scale, layer and pose of the colliders. Values are compared with those last stored, so an object
// left alone causes no Box2D call.
void PhysicsWorldState::PushTransforms() {
    for (BodyRecord& r : bodies_) {
        const Transform& t = r.rb->transform();
        // Root objects, the common case, read their local values without walking up.
        const Vector3 p = t.parent() ? t.position() : t.localPosition();
        const float rotation = t.parent() ? t.rotation() : t.localRotation();
        // An exact comparison works because PullTransforms stores just what it wrote or read back.
        // A change in z alone is no move for Box2D.
        if (p.x != r.position.x || p.y != r.position.y || rotation != r.rotation) {
            r.body->SetTransform({p.x, p.y}, rotation * Mathf::Deg2Rad);
            // SetTransform does not wake a body, so a sleeping one moved into the air would hang
            // there.
            r.body->SetAwake(true);
        }
        r.position = p;
        r.rotation = rotation;
    }
    // Collects what any attached collider listens to, which lets DispatchStays return at once when
    // nobody wants stays.
    listened_ = 0;
    for (ColliderRecord& r : colliders_) {
        if (!r.body) continue;
        const GameObject& go = r.collider->gameObject();
        const Transform& t = go.transform();
        if (const Vector3 scale = t.parent() ? t.lossyScale() : t.localScale(); scale != r.scale) {
            shapeScratch_.clear();
            r.collider->AppendShapes(scale.xy(), shapeScratch_);
            // A scale change that leaves the pieces equal, such as one in z alone, keeps the
            // fixtures and with them the running contacts.
            if (shapeScratch_ == r.shapes) {
                r.scale = scale;
            } else {
                // Both calls change the record in place and leave the size of colliders_ alone, so
                // the loop stays valid.
                DetachFixtures(r);
                AttachFixtures(r);
            }
        }
        UpdateListens(r);
        listened_ |= r.collider->listens_;
        if (go.layer() != r.layer) {
            r.layer = go.layer();
            // Refilter makes Box2D ask ShouldCollide again for contacts that already exist;
            // without it they would keep the answer for the old layer.
            for (b2Fixture* f : r.fixtures) f->Refilter();
        }
        if (r.ownsBody) {
            const Vector3 p = t.parent() ? t.position() : t.localPosition();
            const float rotation = t.parent() ? t.rotation() : t.localRotation();
            if (p.x != r.position.x || p.y != r.position.y || rotation != r.rotation) {
                r.body->SetTransform({p.x, p.y}, rotation * Mathf::Deg2Rad);
                r.position = p.xy();
                r.rotation = rotation;
            }
        } else if (const Rigidbody2D* rb = r.collider->attached_; rb && &rb->gameObject() != &go) {
            // A collider on a child object that moved relative to its body is rebuilt in its new place.
            const Transform& bt = rb->transform();
            const float bodyRotation = bt.rotation();
            const Vector2 relative = Rotate(t.position().xy() - bt.position().xy(), -bodyRotation);
            const float turn = t.rotation() - bodyRotation;
            // The tolerances absorb rounding from the turn into the body's space. Without them a
            // child collider at rest could be rebuilt in step after step and lose its contacts
            // each time.
            if (std::fabs(relative.x - r.position.x) > 1e-5f ||
                std::fabs(relative.y - r.position.y) > 1e-5f || std::fabs(turn - r.rotation) > 1e-3f) {
                DetachFixtures(r);
                AttachFixtures(r);
            }
        }
    }
}

// Writes the poses Box2D computed to the transforms, keeping their z, and stores them as last seen
// so that the next PushTransforms does not push them back.
void PhysicsWorldState::PullTransforms() {
    for (BodyRecord& r : bodies_) {
        if (r.body->GetType() == b2_staticBody) continue;
        // A body that fell asleep in this step still moved during it: it is read once more.
        const bool awake = r.body->IsAwake();
        if (!awake && !r.awake) continue;
        r.awake = awake;
        const b2Vec2& p = r.body->GetPosition();
        const float rotation = r.body->GetAngle() * Mathf::Rad2Deg;
        Transform& t = r.rb->transform();
        if (!t.parent()) {
            const Vector3 placed{p.x, p.y, t.localPosition().z};
            t.SetLocalPosition(placed);
            t.SetLocalRotation(rotation);
            r.position = placed;
            r.rotation = rotation;
            continue;
        }
        t.SetPosition({p.x, p.y, t.position().z});
        t.SetRotation(rotation);
        // Read back what the transform holds, so rounding in a parent's space is not taken for a move.
        r.position = t.position();
        r.rotation = t.rotation();
    }
}

// stepIndex_ rises first, so that pairs beginning in this step carry its number and DispatchStays
// can leave them out. Transforms are pulled before any callback runs, so game code sees where the
// objects ended up.
void PhysicsWorldState::Step(float seconds) {
    ++stepIndex_;
    PushTransforms();
    world.Step(seconds, velocityIterations, positionIterations);
    PullTransforms();
    DispatchEvents();
    DispatchStays();
    // Exits caused by the stay callbacks (objects switched off) are reported in the same step.
    DispatchEvents();
}

bool PhysicsWorldState::Accepts(const Collider2D& collider, LayerMask mask, const GameObject* exclude) const {
    // Such a collider can still have fixtures in Box2D, so the queries meet it until it is
    // removed.
    if (collider.IsMarkedForDestroy()) return false;
    const GameObject& go = collider.gameObject();
    if (!mask.Contains(go.layer())) return false;
    if (!queriesHitTriggers && collider.isTrigger()) return false;
    if (exclude) {
        if (&go == exclude) return false;
        if (const Rigidbody2D* rb = collider.attached_; rb && &rb->gameObject() == exclude) return false;
    }
    return true;
}

// Takes the place of Box2D's own category and mask filter, so the layer matrix alone decides
// between two colliders.
bool PhysicsWorldState::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b) return true;
    return layers.Collide(a->gameObject().layer(), b->gameObject().layer());
}

// Box2D is locked while it calls this during a step, so nothing here may run game code or change
// the world; it only records.
void PhysicsWorldState::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const PairKey key = KeyOf(a, b);
    // The pieces of two colliders share one pair. A collider landing on two of its pieces makes
    // two contacts but one enter, and the exit waits until both are gone.
    if (auto it = pairIndex_.find(key); it != pairIndex_.end()) {
        pairs_[it->second].contacts.push_back(contact);
        return;
    }
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Shared by the pair and its events, so that an exit can still tell whether its enter was
    // delivered after the pair itself is gone.
    auto life = std::make_shared<PairLife>();
    pairIndex_.emplace(key, pairs_.size());
    pairs_.push_back({key, a, b, trigger, stepIndex_, life, {contact}});
    ContactEvent event;
    event.enter = true;
    event.trigger = trigger;
    event.a = a;
    event.b = b;
    event.life = std::move(life);
    // Listeners are known here: a collider's components can change only between steps.
    constexpr std::uint8_t kCollisionCallbacks =
        Component::kCollisionEnter | Component::kCollisionStay | Component::kCollisionExit;
    // The points are read now because the contact may have changed or be gone when the event is
    // dispatched. Without a listener on either side the work is saved.
    if (!trigger && ((a->listens_ | b->listens_) & kCollisionCallbacks)) ReadContact(contact, a, event);
    events_.push_back(std::move(event));
}

// Box2D calls this for touching solid contacts before solving them. Disabling a contact only keeps
// it from pushing; the pair and its callbacks go on. Between two one-way colliders, or two
// ordinary ones, the contact works as usual.
void PhysicsWorldState::PreSolve(b2Contact* contact, const b2Manifold*) {
    const Collider2D* a = ColliderOf(contact->GetFixtureA());
    const Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a->oneWay() == b->oneWay()) return;
    const bool platformIsA = a->oneWay();
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from A to B; turned to point from the platform to the other body.
    const b2Vec2 up = platformIsA ? manifold.normal : -manifold.normal;
    const b2Body* platform = (platformIsA ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    const b2Body* other = (platformIsA ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    // Measured against the platform: a rider rising at 3 on a platform rising at 3 gives 0 and is
    // held, while a body jumping at 5 through a resting platform gives 5 and passes. The limit of
    // 0.7 on the normal allows about 45 degrees from straight up.
    const float rising = other->GetLinearVelocity().y - platform->GetLinearVelocity().y;
    // Re-enabled by Box2D before every step, so the decision is made afresh each time.
    if (up.y < 0.7f || rising > 0.01f) contact->SetEnabled(false);
}

// Runs during a step and also outside one, when DetachFixtures destroys a touching fixture.
void PhysicsWorldState::EndContact(b2Contact* contact) {
    const Collider2D* a = ColliderOf(contact->GetFixtureA());
    const Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const PairKey key = KeyOf(a, b);
    auto it = pairIndex_.find(key);
    if (it == pairIndex_.end()) return;
    const std::size_t index = it->second;
    Pair& pair = pairs_[index];
    std::erase(pair.contacts, contact);
    if (!pair.contacts.empty()) return;
    ContactEvent event;
    event.trigger = pair.trigger;
    event.a = pair.a;
    event.b = pair.b;
    event.life = pair.life;
    events_.push_back(std::move(event));
    pairIndex_.erase(it);
    // Tells a running DispatchStays that the indices in its snapshot may no longer fit.
    ++pairRemovals_;
    if (index + 1 != pairs_.size()) {
        // The last pair moves into the gap, and its entry in pairIndex_ has to follow.
        pairs_[index] = std::move(pairs_.back());
        pairIndex_[pairs_[index].key] = index;
    }
    pairs_.pop_back();
}

// Takes a as the first side whichever fixture Box2D lists first. The normal then points from a to
// the other collider, and velocityBA is the other's velocity minus a's.
void PhysicsWorldState::ReadContact(b2Contact* contact, const Collider2D* a, ContactEvent& out) {
    const bool flip = ColliderOf(contact->GetFixtureA()) != a;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const b2Vec2 normal = flip ? -manifold.normal : manifold.normal;
    const b2Body* bodyA = (flip ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    const b2Body* bodyB = (flip ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    out.pointCount = std::min(contact->GetManifold()->pointCount, Collision2D::kMaxContacts);
    for (int i = 0; i < out.pointCount; ++i) {
        out.points[static_cast<std::size_t>(i)] = {FromB2(manifold.points[i]), FromB2(normal),
                                                   manifold.separations[i]};
    }
    // On a turning body the velocity depends on the place, so both are taken at the first contact
    // point, or at the centre of a's body when there is none.
    const b2Vec2 at = out.pointCount > 0 ? manifold.points[0] : bodyA->GetWorldCenter();
    out.velocityBA =
        FromB2(bodyB->GetLinearVelocityFromWorldPoint(at) - bodyA->GetLinearVelocityFromWorldPoint(at));
}

std::uint8_t PhysicsWorldState::CallbackOf(Phase phase, bool trigger) {
    switch (phase) {
        case Phase::Enter:
            return trigger ? Component::kTriggerEnter : Component::kCollisionEnter;
        case Phase::Stay:
            return trigger ? Component::kTriggerStay : Component::kCollisionStay;
        case Phase::Exit:
            break;
    }
    return trigger ? Component::kTriggerExit : Component::kCollisionExit;
}

// Calls the callback on self's object first and then on its body's object, if that is a different
// one. It returns false as soon as a callback has led to the removal of a component, because the
// component list, self and other may then be gone; the caller has to check before using them
// again. collision may be null only for triggers.
bool PhysicsWorldState::Deliver(Phase phase, bool trigger, Collider2D& self, Collider2D& other,
                                const Collision2D* collision) {
    const std::uint64_t removals = removals_;
    const std::uint8_t callback = CallbackOf(phase, trigger);
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    if (const Rigidbody2D* rb = self.attached_; rb && &rb->gameObject() != receivers[0]) {
        receivers[1] = &rb->gameObject();
    }
    for (GameObject* go : receivers) {
        if (!go || !go->activeInHierarchy() || go->IsMarkedForDestroy()) continue;
        const auto& components = go->components();
        // Index loop: a callback may add components. Disabled components are called too, as game
        // engines do, so that a contact can switch a behaviour on.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!(c->contactCallbacks() & callback) || c->IsMarkedForDestroy()) continue;
            if (trigger) {
                switch (phase) {
                    case Phase::Enter:
                        c->OnTriggerEnter2D(other);
                        break;
                    case Phase::Stay:
                        c->OnTriggerStay2D(other);
                        break;
                    case Phase::Exit:
                        c->OnTriggerExit2D(other);
                        break;
                }
            } else {
                switch (phase) {
                    case Phase::Enter:
                        c->OnCollisionEnter2D(*collision);
                        break;
                    case Phase::Stay:
                        c->OnCollisionStay2D(*collision);
                        break;
                    case Phase::Exit:
                        c->OnCollisionExit2D(*collision);
                        break;
                }
            }
            if (removals_ != removals) return false;
        }
    }
    return true;
}

namespace {

// One side's view of a collision: the normal turned to point at the receiver.
std::array<ContactPoint2D, Collision2D::kMaxContacts> Seen(
    const std::array<ContactPoint2D, Collision2D::kMaxContacts>& ab, bool fromA) {
    std::array<ContactPoint2D, Collision2D::kMaxContacts> out = ab;
    // The stored normals run from A to B, which already suits B as the receiver.
    if (fromA) {
        for (ContactPoint2D& p : out) p.normal = -p.normal;
    }
    return out;
}

}  // namespace

// Works through the queue in order. The size is read anew on each turn, so events added by
// callbacks are handled in the same run.
void PhysicsWorldState::DispatchEvents() {
    // A dispatch already running picks up the events added meanwhile.
    if (dispatching_) return;
    dispatching_ = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // Moved out of the queue first, because a callback may add events and make the vector
        // reallocate.
        const ContactEvent event = std::move(events_[i]);
        Collider2D* a = event.a.Get();
        Collider2D* b = event.b.Get();
        if (!a || !b) continue;
        if (event.enter) {
            if (a->IsMarkedForDestroy() || b->IsMarkedForDestroy()) continue;
            // An exit whose enter was passed over, because a collider was already being destroyed,
            // is dropped as well.
            event.life->entered = true;
        } else if (!event.life->entered) {
            continue;
        }
        const Phase phase = event.enter ? Phase::Enter : Phase::Exit;
        const int count = event.enter ? event.pointCount : 0;
        // If B falls at (0, -4) onto a resting A, A is told (0, -4) and B is told (0, 4).
        const Collision2D seenByA(*b, *a, event.velocityBA, Seen(event.points, true), count);
        // A delivery to A that was cut short does not cost B its callback as long as both
        // colliders still exist.
        if (!Deliver(phase, event.trigger, *a, *b, &seenByA) && (!event.a || !event.b)) continue;
        const Collision2D seenByB(*a, *b, -event.velocityBA, Seen(event.points, false), count);
        Deliver(phase, event.trigger, *b, *a, &seenByB);
    }
    events_.clear();
    dispatching_ = false;
}

// Works out listens_ but walks the components only when it must. An unchanged structure version
// and body settle it at once. Otherwise the component counts and removals_ decide together:
// replacing one of three components leaves the count at 3 but raises removals_.
void PhysicsWorldState::UpdateListens(ColliderRecord& r) {
    Collider2D& collider = *r.collider;
    const std::uint64_t structure = GameObject::StructureVersion();
    if (r.listenKnown && r.seenStructure == structure && r.seenBody == collider.attached_) return;
    const GameObject& own = collider.gameObject();
    const GameObject* bodyObject = collider.attached_ ? &collider.attached_->gameObject() : nullptr;
    if (bodyObject == &own) bodyObject = nullptr;
    const std::size_t ownCount = own.components().size();
    const std::size_t bodyCount = bodyObject ? bodyObject->components().size() : 0;
    // Stored before the second test, so that the next step can take the short way even if the
    // components turn out unchanged.
    r.seenStructure = structure;
    if (r.listenKnown && r.seenComponents == ownCount && r.seenBodyComponents == bodyCount &&
        r.seenRemovals == removals_ && r.seenBody == collider.attached_) {
        return;
    }
    auto callbacks = [](const GameObject* go) {
        std::uint8_t bits = 0;
        if (go) {
            for (const auto& c : go->components()) bits |= c->contactCallbacks();
        }
        return bits;
    };
    collider.listens_ = callbacks(&own) | callbacks(bodyObject);
    r.listenKnown = true;
    r.seenComponents = ownCount;
    r.seenBodyComponents = bodyCount;
    r.seenRemovals = removals_;
    r.seenBody = collider.attached_;
}

// Callbacks can end pairs and reorder pairs_, so the pairs due for a stay are first copied as key
// and index. The dispatching_ flag keeps exits caused meanwhile in the queue until the loop is
// done.
void PhysicsWorldState::DispatchStays() {
    if (dispatching_ || !(listened_ & (Component::kTriggerStay | Component::kCollisionStay))) return;
    dispatching_ = true;
    staySnapshot_.clear();
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const Pair& p = pairs_[i];
        const std::uint8_t stay = CallbackOf(Phase::Stay, p.trigger);
        // A pair that began in this step has just had its enter, so its first stay comes one step
        // later.
        if (((p.a->listens_ | p.b->listens_) & stay) && p.beganAtStep != stepIndex_ && p.life->entered) {
            staySnapshot_.push_back({p.key, i});
        }
    }
    const std::uint64_t pairRemovals = pairRemovals_;
    ContactEvent view;
    for (const StayEntry& entry : staySnapshot_) {
        // While no pair has ended, the indices taken above still point at the same pairs.
        std::size_t index = entry.index;
        if (pairRemovals_ != pairRemovals) {
            auto it = pairIndex_.find(entry.key);
            if (it == pairIndex_.end()) continue;
            index = it->second;
        }
        const Pair& pair = pairs_[index];
        // Copied out because the reference to the pair may dangle once a callback has run.
        Collider2D* a = pair.a;
        Collider2D* b = pair.b;
        const bool trigger = pair.trigger;
        if (a->IsMarkedForDestroy() || b->IsMarkedForDestroy()) continue;
        const std::uint8_t stay = CallbackOf(Phase::Stay, trigger);
        const bool toA = a->listens_ & stay;
        const bool toB = b->listens_ & stay;
        view.pointCount = 0;
        // EndContact removes a pair together with its last contact, so there is a front contact to
        // read. It stands for the whole pair even when several pieces touch.
        if (!trigger) ReadContact(pair.contacts.front(), a, view);
        if (toA) {
            const Collision2D seenByA(*b, *a, view.velocityBA, Seen(view.points, true), view.pointCount);
            // After a removal the pointers may be stale; a pair that ended meanwhile gets no more stays.
            if (!Deliver(Phase::Stay, trigger, *a, *b, &seenByA)) continue;
            if (pairRemovals_ != pairRemovals && !pairIndex_.contains(entry.key)) continue;
        }
        if (toB) {
            const Collision2D seenByB(*a, *b, -view.velocityBA, Seen(view.points, false), view.pointCount);
            Deliver(Phase::Stay, trigger, *b, *a, &seenByB);
        }
    }
    dispatching_ = false;
}

// Counts the removal of any component, which Deliver and UpdateListens watch for. When a dispatch
// is already running, the exits stay queued for it or for the DispatchEvents at the end of Step.
void PhysicsWorldState::OnComponentRemoved(Component& component) {
    ++removals_;
    // A collider about to be deleted is still alive here: the other sides get their exits now.
    if (!dispatching_ && dynamic_cast<Collider2D*>(&component)) DispatchEvents();
}

}  // namespace paso
