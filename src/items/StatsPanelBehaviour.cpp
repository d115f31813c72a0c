#include "items/StatsPanelBehaviour.h"

#include "items/AvatarCanvasController.h"

namespace paso::game {

void StatsPanelBehaviour::RecoverHealth(float healingValue) {
    AvatarCanvasController* editor = avatarCanvasController.Get();
    if (!editor) return;
    PlayerDataController* profile = editor->playerDataController.Get();
    if (!profile) return;
    editor->UpdateEnergyLevel(profile->GetAvatarCurrentEnergy() + healingValue);
}

}  // namespace paso::game
