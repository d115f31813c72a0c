#pragma once

#include <string>

#include "platform/ui/Sprite.h"

namespace paso::game {

// What one list item shows of its catalogue record, whatever the record's kind.
struct ItemProperties {
    int ID = 0;
    std::string currencyType;
    int price = 0;
    Sprite iconSprite;
    int healingValue = 0;
    int quantity = 0;
    bool isAcquired = false;
};

}  // namespace paso::game
