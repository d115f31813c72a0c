#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// Shows the coin balance on the label of its object: after every frame's updates, a balance that
// changed is written. The label keeps its authored text until the balance first changes.
class DisplayCoins : public Component {
public:
    Ref<PlayerDataController> playerData;
    Ref<Text> text;
    int coinsQty = 0;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace paso::game
