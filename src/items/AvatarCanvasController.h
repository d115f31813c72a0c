#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

namespace paso::game {

class ContainerTouchBehaviour;
class Player;
class ScrollviewBehaviour;
class SkinTonePanelBehaviuor;
class StatsPanelBehaviour;

// The avatar editor: the avatar dressed in the profile's looks, its three slots (hair, skin and the
// potion of the item slot), the tone panel, the two gender buttons and the energy panel. Every
// change shows on the avatar at once and is written to the profile.
class AvatarCanvasController : public Component {
public:
    // The rank table follows the avatar's rank.
    void SetRankProperties();
    // Every slot takes the avatar's gender and reloads its items.
    void SetGenderToContainers();
    // The slots hold the worn hair, the worn skin and the potion of the item slot.
    void SetContainersValues();
    void SetSkinToneValues();
    void SetGenderButtonsBehaviour();
    // The button of the current gender is the one that cannot be pressed.
    void EnableGenderButton(int id);
    // Dresses the avatar for the gender, keeping its looks' ids; saves.
    void UpdateGender(int id);
    // Stores the nickname and saves.
    void UpdateNickname(const std::string& nickName);
    // Stores the avatar's energy (kept within the rank's slots) and saves.
    void UpdateEnergyLevel(float energy);
    // A change of −1 uses one potion; an entry left with none is removed. Saves.
    void UpdateEnergyItem(int itemId, int quantity);
    // "Skin" wears the skin, "Hair" and "Body" the hair style, "Potions" puts the potion in the item
    // slot; any other type does nothing. Saves.
    void UpdateAvatarItem(const std::string& itemType, int itemID);
    // The avatar takes the tone; saves.
    void UpdateAvatarSkinTone(int toneID);

    std::string Inspect() const override;

    // Set when the scene is built.
    Ref<Player> player;
    Ref<StatsPanelBehaviour> statsPanelBehaviour;
    Ref<ScrollviewBehaviour> scrollviewBehaviour;
    Ref<SkinTonePanelBehaviuor> skinTonePanelBehaviuor;
    Ref<ContainerTouchBehaviour> hairContainerBehaviour;
    Ref<ContainerTouchBehaviour> skinContainerBehaviour;
    Ref<ContainerTouchBehaviour> itemContainerBehaviour;
    Ref<Button> maleButton;
    Ref<Button> femaleButton;
    // Found when created.
    Ref<PlayerDataController> playerDataController;
    Ref<PlayerRanks> playerRanks;

protected:
    void Awake() override;
    void Start() override;

private:
    // The slot that shows items of `itemType`, if any.
    ContainerTouchBehaviour* SlotOf(const std::string& itemType) const;
    void Save();
};

}  // namespace paso::game
