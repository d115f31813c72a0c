/*
 * Keeps the scene's potion catalogue and picks out the potions that the profile's inventory lists.
 * Awake runs InitElements, which finds the profile and calls FilterPotions; later calls to
 * FilterPotions rebuild the owned list from the current inventory. Both lists point to the same
 * potion objects, so a quantity set while filtering also shows through the catalogue list.
 */
#include "items/ItemsSpecs.h"

#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "profile/Inventory.h"

namespace paso::game {

void ItemsSpecs::Awake() { InitElements(); }

void ItemsSpecs::InitElements() {
    // The flag makes repeated calls harmless, so another component may call this before Awake has
    // run.
    if (isInit) return;
    isInit = true;
    playerData = engine().FindObjectOfType<PlayerDataController>(true);
    FilterPotions();
}

void ItemsSpecs::FilterPotions() {
    // Emptied before the profile check, so a missing profile leaves no owned potions from an
    // earlier pass.
    ownedPotionsData = {};
    PlayerDataController* profile = playerData.Get();
    if (!profile) {
        Log::Error("ItemsSpecs: no profile in the scene; no potion counts as owned");
        return;
    }
    for (const std::shared_ptr<PotionsConfig>& potion : potions) {
        for (const PlayerDataController::Inventory& entry : profile->GetInventoryList()) {
            if (entry.itemID != potion->GetID()) continue;
            potion->SetQuantity(entry.quantity);
            ownedPotionsData.push_back(potion);
        }
    }
}

std::shared_ptr<PotionsConfig> ItemsSpecs::GetSpecificPotion(int id) const {
    for (const std::shared_ptr<PotionsConfig>& potion : potions) {
        if (potion->GetID() == id) return potion;
    }
    return nullptr;
}

std::string ItemsSpecs::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("ownedPotionsData");
    w.BeginArray();
    for (const auto& p : ownedPotionsData) {
        w.BeginObject();
        w.Key("ID");
        w.Int(p->GetID());
        w.Key("quantity");
        w.Int(p->GetQuantity());
        w.EndObject();
    }
    w.EndArray();
    w.Key("isInit");
    w.Bool(isInit);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
