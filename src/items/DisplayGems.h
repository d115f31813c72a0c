#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// Shows the gem balance on the label of its object, like DisplayCoins does the coins.
class DisplayGems : public Component {
public:
    Ref<PlayerDataController> playerData;
    Ref<Text> text;
    int gemsQty = 0;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace paso::game
