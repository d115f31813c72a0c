/*
 * Calls the energy getter for its effect on the profile, dropping the result.
 */
#include "play/GameOverPopUp.h"

#include "platform/Engine.h"

namespace paso::game {

void GameOverPopUp::Awake() {
    playerData = engine().FindObjectOfType<PlayerDataController>();
    if (playerData) playerData->GetAvatarCurrentEnergy();
}

}  // namespace paso::game
