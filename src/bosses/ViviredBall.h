#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Rigidbody2D;
}  // namespace paso

namespace paso::game {

class MoveTracker;
class Vivired;

// The ball Vivired throws for the avatar to kick back: it rolls with the ground until the avatar
// touches it, then flies at Vivired, hurts it and makes it angry.
class ViviredBall : public Component {
public:
    // A kicked ball that missed is gone after this many seconds.
    static constexpr float kKickedLifetime = 4.0f;

    // Health taken from Vivired.
    float damage = 25.0f;
    float launchSpeed = 12.0f;
    Sprite launchSprite;
    Template explosionParticle;
    Ref<Vivired> vivired;
    Ref<Rigidbody2D> rbd;
    bool isKicked = false;

    void KickBall(const Transform& target);

    void OnTriggerEnter2D(Collider2D& other) override;
    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<MoveTracker> moveTracker_;
};

}  // namespace paso::game
