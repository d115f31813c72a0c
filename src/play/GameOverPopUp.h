#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// On an end window: brings a stored energy outside the rank's range back into it (and saves) when
// the window is shown, so the next screen reads a sound value.
class GameOverPopUp : public Component {
public:
    Ref<GameObject> windowEnergy;
    Ref<GameObject> windowNoEnergy;
    Ref<PlayerDataController> playerData;

protected:
    void Awake() override;
};

}  // namespace paso::game
