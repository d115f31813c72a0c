#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Vector2.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

class MoveTracker;

// The bomb Vivired throws: it rolls with the ground, and an avatar that touches it is stunned,
// drained and knocked away from it, and the fog over the arena thickens by one step.
class ViviredBomb : public Component {
public:
    // The fog grows by this much per bomb, up to the cap.
    static constexpr float kFogStep = 0.4f;
    static constexpr float kFogCap = 1.6f;

    Vector2 launchPower{30.0f, 20.0f};
    float stuntTime = 0.6f;
    // Energy drained from the avatar (DrainEnergy's unit).
    float damage = 4.0f;
    Template explosiveParticle;
    Ref<Camera> mainCamera;

    // The fog after one more bomb: one step thicker while below the cap.
    static float NextFogDensity(float density);

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<MoveTracker> moveTracker_;
};

}  // namespace paso::game
