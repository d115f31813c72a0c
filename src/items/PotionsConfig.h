#pragma once

#include <string>

#include "platform/ui/Sprite.h"

namespace paso::game {

// An energy potion of the catalogue, shared by every screen that lists it like HairConfig.
class PotionsConfig {
public:
    int GetID() const { return ID; }
    const std::string& GetName() const { return potionName; }
    const std::string& GetCurrencyType() const { return currency; }
    int GetPrice() const { return price; }
    int GetHealingValue() const { return healingValue; }
    const std::string& GetDescription() const { return description; }
    const Sprite& GetIcon() const { return icon; }
    const Sprite& GetShopIcon() const { return shopIcon; }
    void SetQuantity(int value) { quantity = value; }
    int GetQuantity() const { return quantity; }

    int ID = 0;
    std::string potionName;
    // "Coins" or "Gems".
    std::string currency;
    int price = 0;
    // Energy restored, in hundredths of one energy slot: 50 restores half a slot.
    int healingValue = 0;
    std::string description;
    Sprite icon;
    Sprite shopIcon;
    // Set at run time to the number the profile owns.
    int quantity = 0;
};

}  // namespace paso::game
