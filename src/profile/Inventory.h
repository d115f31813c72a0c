#pragma once

#include <cstdint>

#include "platform/JsonRecord.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// An owned consumable and how many of it.
struct PlayerDataController::Inventory {
    std::int32_t itemID = 0;
    std::int32_t quantity = 0;

    PASO_JSON_FIELDS(itemID, quantity)
};

}  // namespace paso::game
