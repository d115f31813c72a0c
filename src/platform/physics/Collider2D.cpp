/*
 * Ties a collider to the physics world while it is enabled and passes on changes to its settings.
 * OnEnable registers it, which sets world_; from then on the setters here rebuild its fixtures
 * through Reshape. While world_ is null they only store the value, which the next registration
 * reads.
 */
#include "platform/physics/Collider2D.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldState.h"

namespace paso {

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    if (!world) {
        Log::Error("no physics world: the collider of " + gameObject().Path() + " stays out of physics");
        return;
    }
    world->state().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::Reshape() {
    if (world_) world_->RebuildCollider(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    Reshape();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    // Setting the same value skips a rebuild, which would end and restart running contacts.
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    Reshape();
}

void Collider2D::SetDensity(float density) {
    density_ = density < 0.0f ? 0.0f : density;
    Reshape();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction < 0.0f ? 0.0f : friction;
    Reshape();
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness < 0.0f ? 0.0f : bounciness;
    Reshape();
}

}  // namespace paso
