#pragma once

#include "platform/Component.h"
#include "platform/Vector2.h"
#include "platform/physics/ForceMode2D.h"
#include "platform/physics/RigidbodyType2D.h"

namespace paso {

class PhysicsWorldState;

// Puts its object under the physics world's control: the body starts where the transform is, the
// transform follows the body after each physics step, and moving the transform from code places the
// body there before the next step. The colliders of the object and of its children hang on it.
class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The body's position in the world as of the last physics step.
    Vector2 position() const;

    // Ignored while the body is out of the world (its object switched off).
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    // Multiplies the world's gravity for this body.
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // With automatic mass the colliders' area × density gives the mass; otherwise it is set here.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool useAutoMass);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    bool IsInWorld() const { return slot_ >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorldState;

    PhysicsWorldState* world_ = nullptr;
    int slot_ = -1;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    // Kept for the next time the body enters the world.
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    bool freezeRotation_ = false;
};

}  // namespace paso
