#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// A bush that wears the look of the world map the level belongs to.
class SetBush : public Component {
public:
    std::vector<Sprite> bushes;
    Ref<PlayerDataController> playerData;

protected:
    void Start() override;
};

}  // namespace paso::game
