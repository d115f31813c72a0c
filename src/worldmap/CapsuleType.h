#pragma once

#include <cstdint>

namespace paso::game {

// The state of a level capsule on the world map.
enum class CapsuleType : std::int32_t {
    Current = 0,    // the next level to play: the only one that can be entered
    Completed = 1,  // won already
    Locked = 2,     // comes later
    Boss = 3,       // the map's last capsule while it is still ahead: shows its boss
};

}  // namespace paso::game
