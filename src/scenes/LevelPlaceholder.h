#pragma once

#include "shell/LevelPauseHandler.h"

namespace paso::game {

// Stands in for a level until the platformer arrives: a scene with the level's top bar whose pause
// stops the game clock and whose resume starts it again.
class LevelPlaceholder : public LevelPauseHandler {
public:
    void Pause() override;
    void Resume() override;
    void Quit() override;

    bool isPaused = false;

    std::string Inspect() const override;
};

}  // namespace paso::game
