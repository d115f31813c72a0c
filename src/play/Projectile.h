#pragma once

#include "platform/Component.h"
#include "platform/Vector2.h"

namespace paso::game {

// An enemy's shot: it stuns, knocks back and drains the avatar it reaches, and goes by itself after
// a while. Other bodies do not stop it.
class Projectile : public Component {
public:
    float stuntTime = 0.2f;
    float attackForce = 1.0f;
    Vector2 launchPower{-1.0f, 0.0f};
    int direction = 1;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;
};

}  // namespace paso::game
