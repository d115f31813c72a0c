#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// Dresses a level in the scenery of its world map: of the backgrounds (one per map layout id) it shows
// the one of the current map and hides the others.
class ParallaxConfig : public Component {
public:
    Ref<PlayerDataController> playerData;
    std::vector<Ref<GameObject>> levelBackgrounds;

protected:
    void Start() override;
};

}  // namespace paso::game
