#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Vector2.h"
#include "platform/physics/ColliderShape.h"

namespace paso {

class PhysicsWorldState;
class Rigidbody2D;

// Base of the colliders. A collider hangs on the nearest Rigidbody2D of its object or of an ancestor;
// without one it stands still as static scenery. It takes part in the world while it is enabled and
// its object is active: switching the object off removes it, switching it on brings it back.
// Scale changes of the object reshape it at the next physics step.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // A trigger reports overlaps (OnTrigger…) and does not push anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    // Density counts only for a body with automatic mass.
    float density() const { return density_; }
    void SetDensity(float density);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // A one-way collider (a floating platform) holds up only what lands on it from above: a body
    // moving up through it or touching it from below or from the side passes.
    bool oneWay() const { return oneWay_; }
    void SetOneWay(bool oneWay) { oneWay_ = oneWay; }

    // The body this collider hangs on; null for static scenery or while out of the world.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    bool IsInWorld() const { return slot_ >= 0; }

    // The collider's convex pieces in its object's space for the given scale, offset included.
    virtual void AppendShapes(Vector2 scale, std::vector<ColliderShape>& out) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this after changing their geometry.
    void Reshape();

private:
    friend class PhysicsWorldState;

    PhysicsWorldState* world_ = nullptr;
    int slot_ = -1;
    Rigidbody2D* attached_ = nullptr;
    // The contact callbacks that the components of its object and of its body's object override
    // (Component::ContactCallback bits); worked out by the world before each step.
    std::uint8_t listens_ = Component::kAllContactCallbacks;
    Vector2 offset_;
    bool isTrigger_ = false;
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    bool oneWay_ = false;
};

}  // namespace paso
