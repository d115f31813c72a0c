#pragma once

#include "platform/Component.h"

namespace paso::game {

// What the avatar's special shot hurts besides enemies: a boss's health, which lives in the boss
// battles above this folder and implements this.
class BossTarget : public Component {
public:
    // The special shot's damage per contact.
    static constexpr float kSpecialDamage = 25.0f;

    virtual void TakeDamage(float damage) = 0;
    // Whether a shot now would still count (a beaten boss takes no more): the one-button avatar spends
    // its special only on a target that can be hurt.
    virtual bool CanBeHurt() const { return true; }
};

}  // namespace paso::game
