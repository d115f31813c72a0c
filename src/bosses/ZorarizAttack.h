#pragma once

#include "platform/Component.h"
#include "platform/Vector2.h"

namespace paso::game {

// Zorariz's strike area, active for a moment of each strike: it clears Zorariz's own bombs and
// zombies from it and hurts the avatar in it.
class ZorarizAttack : public Component {
public:
    Vector2 launchPower{30.0f, 12.0f};
    float stuntTime = 0.5f;
    // Energy drained (DrainEnergy's unit).
    float damage = 4.0f;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace paso::game
