#pragma once

#include <vector>

#include "play/LevelSection.h"

namespace paso::game {

// The sections of one world-map layout: where a level starts, where it ends (the chest) and the pool
// the generator draws the rest from.
struct MapLevelsData {
    LevelSection startTileMap;
    LevelSection endTileMap;
    std::vector<LevelSection> tileMaps;
};

}  // namespace paso::game
