#pragma once

#include <cstdint>
#include <vector>

#include "platform/JsonRecord.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// World-map and level progress; the world map and the level generator give the values meaning.
struct PlayerDataController::MapSettings {
    std::vector<std::int32_t> levels;
    std::vector<std::int32_t> currentLevelSections;
    std::int32_t currentMapIndex = 0;
    std::int32_t currentLevel = 0;
    std::int32_t playerCurrentPos = 0;
    std::int32_t currentVillain = 0;
    std::int32_t nextVillain = 1;
    std::int32_t difficulty = 0;

    PASO_JSON_FIELDS(levels, currentLevelSections, currentMapIndex, currentLevel, playerCurrentPos,
                     currentVillain, nextVillain, difficulty)
};

}  // namespace paso::game
