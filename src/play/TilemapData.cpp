/*
 * Gives a section's width and difficulty as JSON text, the difficulty as its number.
 */
#include "play/TilemapData.h"

#include <string>

namespace paso::game {

std::string TilemapData::Inspect() const {
    return "{\"tilemapWidth\":" + std::to_string(tilemapWidth) +
           ",\"difficulty\":" + std::to_string(static_cast<int>(difficulty)) + "}";
}

}  // namespace paso::game
