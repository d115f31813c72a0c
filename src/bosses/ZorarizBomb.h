#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Vector2.h"

namespace paso::game {

class MoveTracker;

// A bomb Zorariz lays ahead of the avatar: the ground carries it back; touching it stuns, drains
// and knocks the avatar away, and one that reaches Zorariz hurts Zorariz by as much.
class ZorarizBomb : public Component {
public:
    Vector2 launchPower{25.0f, 15.0f};
    float stuntTime = 0.6f;
    // The avatar's energy drain (DrainEnergy's unit) and Zorariz's health damage.
    float damage = 25.0f;
    bool isMoving = true;
    Template bombParticle;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Burst();
    Ref<MoveTracker> moveTracker_;
};

}  // namespace paso::game
