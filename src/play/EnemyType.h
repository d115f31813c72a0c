#pragma once

#include <cstdint>

namespace paso::game {

// How an enemy moves (stored as a 32-bit integer in level data).
enum class EnemyType : std::int32_t {
    // Walks while the avatar is near and turns at walls.
    Zombie = 0,
    // Never moves.
    Bug = 1,
    // Walks while the avatar is near, turns at walls and ledges and after touching the avatar.
    Koopa = 2,
};

}  // namespace paso::game
