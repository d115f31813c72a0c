#include "items/AvatarCanvasController.h"

#include <algorithm>

#include "platform/Engine.h"
#include "profile/Inventory.h"

namespace paso::game {

void AvatarCanvasController::Awake() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
}

void AvatarCanvasController::UpdateEnergyItem(int itemId, int quantity) {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    profile->UpdateInventoryItem(itemId, quantity);
    const auto& list = profile->GetInventoryList();
    const auto it =
        std::find_if(list.begin(), list.end(),
                     [itemId](const PlayerDataController::Inventory& i) { return i.itemID == itemId; });
    if (it != list.end() && it->quantity <= 0) profile->RemoveInventoryItem(itemId);
}

void AvatarCanvasController::UpdateAvatarItem(const std::string& itemType, int itemID) {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    if (itemType == "Skin") {
        profile->UpdateAvatarSkin(itemID);
    } else if (itemType == "Hair" || itemType == "Body") {
        profile->UpdateAvatarHair(itemID);
    } else if (itemType == "Potions") {
        profile->UpdateAvatarItem(itemID);
        return;  // written at the profile's next save
    } else {
        return;
    }
    profile->SavePlayerData();
}

void AvatarCanvasController::UpdateEnergyLevel(float energy) {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    profile->UpdateAvatarCurrentEnergy(energy);
    profile->SavePlayerData();
}

}  // namespace paso::game
