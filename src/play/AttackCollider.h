#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class Player;

// The avatar's melee hit area, switched on during a swing: each enemy entering it dies and charges
// the avatar's special attack by that enemy's worth.
class AttackCollider : public Component {
public:
    Ref<Player> player;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace paso::game
