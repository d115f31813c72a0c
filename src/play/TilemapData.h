#pragma once

#include "platform/Component.h"
#include "play/TileMapDifficulty.h"

namespace paso::game {

// On the root of every level section: how wide it is and how hard.
class TilemapData : public Component {
public:
    // World units.
    int tilemapWidth = 60;
    TileMapDifficulty difficulty = TileMapDifficulty::Easy;

    std::string Inspect() const override;
};

}  // namespace paso::game
