/*
 * Links a body component to the Box2D body that stands for it in the physics world. Enabling hands
 * the component to the PhysicsWorldState; disabling or destroying it takes it out again. While
 * there is a live body, getters read from it and setters pass changes on; otherwise the
 * component's fields or its transform answer. Velocity and gravity scale go straight to the body,
 * while type, mass and rotation freeze go through RefreshBody.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldState.h"

namespace paso {

// A component can be destroyed while it is still registered, so the world has to let go of it here
// too.
Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    if (!world) {
        Log::Error("no physics world: the body of " + gameObject().Path() + " stays out of physics");
        return;
    }
    world->state().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (world_) world_->RefreshBody(*this);
}

Vector2 Rigidbody2D::velocity() const {
    const b2Body* body = world_ ? world_->BodyOf(*this) : nullptr;
    return body ? Vector2{body->GetLinearVelocity().x, body->GetLinearVelocity().y} : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (b2Body* body = world_ ? world_->BodyOf(*this) : nullptr)
        body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    const b2Body* body = world_ ? world_->BodyOf(*this) : nullptr;
    // Box2D works in radians and this class in degrees: a body turning at π radians per second
    // reads as 180.
    return body ? body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* body = world_ ? world_->BodyOf(*this) : nullptr) {
        body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    }
}

Vector2 Rigidbody2D::position() const {
    const b2Body* body = world_ ? world_->BodyOf(*this) : nullptr;
    return body ? Vector2{body->GetPosition().x, body->GetPosition().y} : transform().position().xy();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* body = world_ ? world_->BodyOf(*this) : nullptr;
    if (!body) return;
    if (mode == ForceMode2D::Impulse) {
        // The last argument wakes a sleeping body, which would otherwise ignore the push.
        body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    } else {
        // Box2D clears accumulated forces after every step: a force acts for one step.
        body->ApplyForceToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* body = world_ ? world_->BodyOf(*this) : nullptr) body->SetGravityScale(scale);
}

float Rigidbody2D::mass() const {
    const b2Body* body = world_ ? world_->BodyOf(*this) : nullptr;
    // Box2D gives static and kinematic bodies a mass of 0, so for those the configured mass is
    // returned instead.
    return body && body->GetType() == b2_dynamicBody ? body->GetMass() : mass_;
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    if (world_) world_->RefreshBody(*this);
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
    useAutoMass_ = useAutoMass;
    if (world_) world_->RefreshBody(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (world_) world_->RefreshBody(*this);
}

}  // namespace paso
