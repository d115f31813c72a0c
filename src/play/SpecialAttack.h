#pragma once

#include <string>

#include "platform/Component.h"

namespace paso::game {

// The projectile of the charged special attack: it flies right, goes through every enemy on its way
// (each dies) and every boss (each loses health), and lives three seconds.
class SpecialAttack : public Component {
public:
    std::string sound;

    static constexpr float kSpeed = 20.0f;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Awake() override;
};

}  // namespace paso::game
