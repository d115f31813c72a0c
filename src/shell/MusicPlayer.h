#pragma once

#include <string>

#include "platform/Component.h"

namespace paso::game {

// Keeps the background music playing across scene changes: the first player survives and starts the
// loop, the copies that later scenes bring remove themselves.
class MusicPlayer : public paso::Component {
public:
    std::string clip = "sounds/music.wav";

protected:
    void Awake() override;
};

}  // namespace paso::game
