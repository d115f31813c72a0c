#pragma once

#include <cstdint>
#include <string>

#include "platform/JsonRecord.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

struct PlayerDataController::Avatar {
    std::string nickName = "Avatar";
    // Key of the current row of the rank table; new avatars start at "E".
    std::int32_t rank = 1;
    std::int32_t gender = 0;
    // Item id of the worn hair style.
    std::int32_t hairStyle = 0;
    // In energy slots.
    float currentEnergy = 4.0f;
    std::int32_t skinTone = 0;
    // Item id of the worn skin.
    std::int32_t skin = 0;
    std::int32_t itemSlot = 0;

    PASO_JSON_FIELDS(nickName, rank, gender, hairStyle, currentEnergy, skinTone, skin, itemSlot)
};

}  // namespace paso::game
