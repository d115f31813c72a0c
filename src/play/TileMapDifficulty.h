#pragma once

#include <cstdint>

namespace paso::game {

// How hard a level section is (stored as a 32-bit integer in level data and the map's properties).
enum class TileMapDifficulty : std::int32_t {
    Easy = 0,
    Medium = 1,
    Hard = 2,
};

}  // namespace paso::game
