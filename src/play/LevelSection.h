#pragma once

#include "platform/Template.h"
#include "play/TileMapDifficulty.h"

namespace paso::game {

// A level section as the generator sees it: the template that builds it (its root carries a
// TilemapData with the same width and difficulty) and those two values, known before it is built.
struct LevelSection {
    Template tilemap;
    int tilemapWidth = 60;
    TileMapDifficulty difficulty = TileMapDifficulty::Easy;
};

}  // namespace paso::game
