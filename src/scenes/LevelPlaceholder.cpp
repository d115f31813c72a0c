/*
 * Freezes play by setting the engine's time scale to 0, and puts it back to 1 on resume or on
 * quitting from a pause.
 */
#include "scenes/LevelPlaceholder.h"

#include "platform/Engine.h"

namespace paso::game {

void LevelPlaceholder::Pause() {
    isPaused = true;
    engine().time().SetTimeScale(0.0f);
}

void LevelPlaceholder::Resume() {
    isPaused = false;
    engine().time().SetTimeScale(1.0f);
}

void LevelPlaceholder::Quit() { engine().time().SetTimeScale(1.0f); }

std::string LevelPlaceholder::Inspect() const {
    return std::string("{\"isPaused\":") + (isPaused ? "true" : "false") + "}";
}

}  // namespace paso::game
