#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"
#include "worldmap/CapsuleLevel.h"

namespace paso::game {

// One world-map layout: ten capsules along a road, the last one its boss. It gives each capsule its
// level number and state from the map's place in the chain and the player's progress.
class MapLevel : public Component {
public:
    static constexpr int kCapsulesPerMap = 10;

    int id = 0;
    // In road order; the last is the boss capsule.
    std::vector<Ref<CapsuleLevel>> capsules;
    Ref<PlayerDataController> playerDataController;
    int currentlevel = 0;

    // `difficulty` is the map's place in the chain (how many maps come before it).
    void SetCapsulesSettings(int difficulty);
    std::vector<CapsuleLevel*> GetCapsules() const;
    int GetId() const { return id; }

    std::string Inspect() const override;
};

}  // namespace paso::game
