#pragma once

#include <string>

#include "platform/ui/Sprite.h"

namespace paso::game {

// A hair style of the catalogue. One record is shared by every screen that lists it, so the owned
// flag that the catalogue component sets is seen everywhere.
class HairConfig {
public:
    int GetID() const { return ID; }
    const std::string& GetName() const { return hairstyleName; }
    const std::string& GetCurrencyType() const { return currency; }
    int GetPrice() const { return price; }
    const std::string& GetDescription() const { return description; }
    const Sprite& GetIcon() const { return icon; }
    const Sprite& GetShopIcon() const { return shopIcon; }
    void SetOwnedStatus(bool owned) { isOwned = owned; }
    bool GetOwnedStatus() const { return isOwned; }

    int ID = 0;
    std::string hairstyleName;
    // "Coins" or "Gems".
    std::string currency;
    int price = 0;
    std::string description;
    // In the avatar editor.
    Sprite icon;
    // In the shop.
    Sprite shopIcon;
    // Set at run time from the profile's owned hair styles.
    bool isOwned = false;
};

}  // namespace paso::game
