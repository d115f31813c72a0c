#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// The avatar editor's controller: what the editor's item list changes in the profile when the
// player picks an item or uses a potion.
class AvatarCanvasController : public Component {
public:
    // A change of −1 uses one potion; an entry left with none is removed. Saves.
    void UpdateEnergyItem(int itemId, int quantity);
    // "Skin" wears the skin, "Hair" and "Body" the hair style, "Potions" puts the potion in the item
    // slot; any other type does nothing. Saves.
    void UpdateAvatarItem(const std::string& itemType, int itemID);
    // Stores the avatar's energy (kept within the rank's slots) and saves.
    void UpdateEnergyLevel(float energy);

    Ref<PlayerDataController> playerDataController;

protected:
    void Awake() override;
};

}  // namespace paso::game
