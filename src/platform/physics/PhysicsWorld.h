#pragma once

#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Vector2.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/RaycastHit2D.h"

namespace paso {

class Collider2D;
class GameObject;
class PhysicsWorldState;

// The 2D physics world as an engine service. Add it to the engine before building scenes; the
// rigid bodies and colliders of the scene then join it as they become active.
//
// Each engine physics step: transforms moved by code are pushed to their bodies, the world advances by
// the engine's fixed step, the transforms of moving bodies follow them, and the contacts that began,
// went on or ended are reported on the main thread to every component of both objects (and of the
// objects carrying their bodies). Callbacks may destroy objects, switch them off and remove colliders:
// a pair whose collider left the world gets its exit and nothing after it.
//
// Queries look at the world as of the last step. They skip colliders out of the world and those being
// destroyed; `exclude` skips the colliders of that object and of its body.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr Vector2 kDefaultGravity{0.0f, -9.81f};

    PhysicsWorld();
    ~PhysicsWorld() override;

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    // Solver iterations per step (8 velocity, 3 position by default).
    void SetIterations(int velocityIterations, int positionIterations);
    // Whether queries find triggers (they do by default).
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    PhysicsLayers& layers();
    const PhysicsLayers& layers() const;

    Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask mask = LayerMask::Everything(),
                              const GameObject* exclude = nullptr) const;
    std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                              LayerMask mask = LayerMask::Everything(),
                                              const GameObject* exclude = nullptr) const;
    // Every collider meeting an axis-aligned box of `size` centred on `center`.
    std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size,
                                           LayerMask mask = LayerMask::Everything(),
                                           const GameObject* exclude = nullptr) const;
    Collider2D* OverlapPoint(Vector2 point, LayerMask mask = LayerMask::Everything(),
                             const GameObject* exclude = nullptr) const;
    // The first collider along the ray within `distance`. A ray that starts inside a collider hits it
    // at distance 0 with the normal against the ray.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                         LayerMask mask = LayerMask::Everything(), const GameObject* exclude = nullptr) const;
    // A circle swept along the direction; distance 0 tests the circle where it stands.
    RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                            LayerMask mask = LayerMask::Everything(),
                            const GameObject* exclude = nullptr) const;
    // The object of the topmost collider under a world point, for pointer events on world objects:
    // the one nearest the camera (smallest z), the newest object among equals. Null over empty space.
    GameObject* PickObject(Vector2 worldPoint, LayerMask mask = LayerMask::Everything()) const;

    // Pairs of shapes touching after the last step.
    int TouchingContactCount() const;

    void FixedStep(Engine& engine, float seconds) override;
    void OnComponentRemoved(Component& component) override;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    PhysicsWorldState& state() const { return *state_; }

    std::unique_ptr<PhysicsWorldState> state_;
};

}  // namespace paso
