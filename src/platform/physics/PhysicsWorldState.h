#pragma once

// Internal to the physics layer: the only header besides the .cpp files that includes Box2D.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Ref.h"
#include "platform/Vector3.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"

namespace paso {

class GameObject;
class Rigidbody2D;

// The Box2D world behind PhysicsWorld with the bookkeeping that ties bodies and fixtures to
// components. Box2D's callbacks only record; components are called after the step.
class PhysicsWorldState final : public b2ContactListener, public b2ContactFilter {
public:
    PhysicsWorldState();
    ~PhysicsWorldState() override;
    PhysicsWorldState(const PhysicsWorldState&) = delete;
    PhysicsWorldState& operator=(const PhysicsWorldState&) = delete;

    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    // Applies the component's type, gravity scale, rotation lock and mass to its body.
    void RefreshBody(Rigidbody2D& rb);
    b2Body* BodyOf(const Rigidbody2D& rb) const;

    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void RebuildCollider(Collider2D& collider);

    void Step(float seconds);
    // Delivers the contact events recorded so far.
    void DispatchEvents();
    // The engine is about to delete a component: raw pointers held by a dispatch in progress go stale.
    void OnComponentRemoved(Component& component);

    bool Accepts(const Collider2D& collider, LayerMask mask, const GameObject* exclude) const;
    static Collider2D* ColliderOf(b2Fixture* fixture) {
        // Box2D keeps a fixture's user data as an integer; it holds the collider's address.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    }

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    b2World world{b2Vec2(0.0f, -9.81f)};
    PhysicsLayers layers;
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;

private:
    struct BodyRecord {
        Rigidbody2D* rb;
        b2Body* body;
        // The transform as last pushed or pulled: a difference means code moved the object.
        Vector3 position;
        float rotation;
        // Awake at the last pull.
        bool awake;
    };
    struct ColliderRecord {
        Collider2D* collider = nullptr;
        b2Body* body = nullptr;
        // Static scenery gets a static body of its own.
        bool ownsBody = false;
        std::vector<b2Fixture*> fixtures;
        // The pieces the fixtures were built from, at this scale: a scale change that gives the same
        // pieces (a coin spinning by its width, a circle's radius following the larger axis) keeps them.
        std::vector<ColliderShape> shapes;
        Vector3 scale{};
        int layer = 0;
        // World pose for scenery; pose relative to the body for a collider on a child object.
        Vector2 position{};
        float rotation = 0.0f;
        // What the collider's listens_ bits were worked out from (component counts, removals, body).
        bool listenKnown = false;
        std::size_t seenComponents = 0;
        std::size_t seenBodyComponents = 0;
        std::uint64_t seenRemovals = 0;
        const Rigidbody2D* seenBody = nullptr;
        // GameObject::StructureVersion() then: while it stays, no component came or went anywhere.
        std::uint64_t seenStructure = 0;
    };
    // Shared by a pair and its events, so an exit is delivered only after a delivered enter.
    struct PairLife {
        bool entered = false;
    };
    struct PairKey {
        const Collider2D* low;
        const Collider2D* high;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const {
            const auto a = reinterpret_cast<std::uintptr_t>(k.low);
            const auto b = reinterpret_cast<std::uintptr_t>(k.high);
            return std::hash<std::uintptr_t>()(a * 31u + b);
        }
    };
    struct Pair {
        PairKey key;
        Collider2D* a;
        Collider2D* b;
        bool trigger;
        std::uint64_t beganAtStep;
        std::shared_ptr<PairLife> life;
        // The fixture contacts touching (several for colliders made of several pieces).
        std::vector<b2Contact*> contacts;
    };
    struct ContactEvent {
        bool enter = false;
        bool trigger = false;
        Ref<Collider2D> a{};
        Ref<Collider2D> b{};
        std::shared_ptr<PairLife> life{};
        // Collision enter, seen from a: normal from a towards b, velocity of b minus a.
        std::array<ContactPoint2D, Collision2D::kMaxContacts> points{};
        int pointCount = 0;
        Vector2 velocityBA{};
    };
    enum class Phase { Enter, Stay, Exit };

    static PairKey KeyOf(const Collider2D* a, const Collider2D* b) {
        return a < b ? PairKey{a, b} : PairKey{b, a};
    }
    Rigidbody2D* FindBodyFor(const Collider2D& collider) const;
    void AttachFixtures(ColliderRecord& record);
    void DetachFixtures(ColliderRecord& record);
    void ApplyMass(Rigidbody2D& rb);
    void PushTransforms();
    void PullTransforms();
    void DispatchStays();
    // Sets the collider's listens_ bits from the components that would receive its callbacks, so
    // that contacts nobody hears need not be worked out.
    void UpdateListens(ColliderRecord& record);
    // The Component::ContactCallback bit of a phase.
    static std::uint8_t CallbackOf(Phase phase, bool trigger);
    // Fills the view of a collision from a's side from one of the pair's fixture contacts.
    static void ReadContact(b2Contact* contact, const Collider2D* a, ContactEvent& out);
    // Calls the phase's callback on the components of the collider's object and its body's object.
    // False when a component was removed meanwhile: the caller must not touch its pointers again.
    bool Deliver(Phase phase, bool trigger, Collider2D& self, Collider2D& other,
                 const Collision2D* collision);

    std::vector<BodyRecord> bodies_;
    std::vector<ColliderRecord> colliders_;
    std::vector<Pair> pairs_;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> pairIndex_;
    std::vector<ContactEvent> events_;
    struct StayEntry {
        PairKey key;
        std::size_t index;
    };
    std::vector<StayEntry> staySnapshot_;
    // Reused for the pieces of a collider whose scale changed.
    std::vector<ColliderShape> shapeScratch_;
    // Counts pair removals, so the stay pass knows when its indices into pairs_ still hold.
    std::uint64_t pairRemovals_ = 0;
    std::uint64_t stepIndex_ = 0;
    // Counts component removals, so a dispatch notices when its raw pointers may have gone stale.
    std::uint64_t removals_ = 0;
    // The listens_ bits of all colliders as of the last step: a world where nobody hears stays
    // skips their pass.
    std::uint8_t listened_ = 0;
    bool dispatching_ = false;
};

}  // namespace paso
