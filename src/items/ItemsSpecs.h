#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/PotionsConfig.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// The potion catalogue of a scene and the potions the profile's inventory holds, each with the
// number owned.
class ItemsSpecs : public Component {
public:
    using PotionList = std::vector<std::shared_ptr<PotionsConfig>>;

    // Once: finds the profile and filters the potions.
    void InitElements();
    // Rebuilds the owned list in catalogue order and sets each owned potion's quantity. A potion
    // with no inventory entry keeps the quantity it had.
    void FilterPotions();

    PotionList& GetPotions() { return potions; }
    PotionList& GetOwnedPotions() { return ownedPotionsData; }
    // The first catalogue potion with the id, or none.
    std::shared_ptr<PotionsConfig> GetSpecificPotion(int id) const;

    std::string Inspect() const override;

    // Set when the scene is built.
    PotionList potions;
    PotionList ownedPotionsData;
    Ref<PlayerDataController> playerData;
    bool isInit = false;

protected:
    void Awake() override;
};

}  // namespace paso::game
