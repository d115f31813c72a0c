#pragma once

#include <cstdint>

#include "platform/JsonRecord.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// An owned hair style.
struct PlayerDataController::HairStyles {
    std::int32_t itemID = 0;

    PASO_JSON_FIELDS(itemID)
};

}  // namespace paso::game
