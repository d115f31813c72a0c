#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"

namespace paso {
class Text;
}  // namespace paso

namespace paso::game {

// Keeps the top bar's coin counter on the profile's coins during a level, so every coin taken and
// the chest's reward show as they come.
class CoinCounterLabel : public Component {
public:
    Ref<Text> label;
    Ref<PlayerDataController> playerData;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int shown_ = -1;
};

}  // namespace paso::game
