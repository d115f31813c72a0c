#pragma once

#include <string>

namespace paso {
class Engine;
}

namespace paso::game {

// Registers every authored scene of the game with the engine.
void RegisterGameScenes(paso::Engine& engine);

// The scene the game opens with.
std::string FirstSceneName();

}  // namespace paso::game
