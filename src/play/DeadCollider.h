#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// The level's kill zone below the ground: an avatar falling into it ends the level at once, whatever
// its energy; an enemy falling into it is removed.
class DeadCollider : public Component {
public:
    Ref<PlayerDataController> playerDataController;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;
};

}  // namespace paso::game
