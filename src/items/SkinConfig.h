#pragma once

#include <string>

#include "platform/Template.h"
#include "platform/ui/Sprite.h"

namespace paso::game {

// An armour skin of the catalogue, shared by every screen that lists it like HairConfig.
class SkinConfig {
public:
    int GetID() const { return ID; }
    const std::string& GetName() const { return skinName; }
    const std::string& GetCurrencyType() const { return currency; }
    int GetPrice() const { return price; }
    const std::string& GetDescription() const { return description; }
    const Sprite& GetIcon() const { return icon; }
    const Sprite& GetShopIcon() const { return shopIcon; }
    const Template& GetSpecialAttack() const { return specialAttack; }
    void SetOwnedStatus(bool owned) { isOwned = owned; }
    bool GetOwnedStatus() const { return isOwned; }

    int ID = 0;
    std::string skinName;
    // "Coins" or "Gems".
    std::string currency;
    int price = 0;
    std::string description;
    Sprite icon;
    Sprite shopIcon;
    // The special-attack effect that goes with the skin; the avatar takes its own from its list.
    Template specialAttack;
    // Set at run time from the profile's owned skins.
    bool isOwned = false;
};

}  // namespace paso::game
