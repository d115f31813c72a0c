#pragma once

namespace paso {
class Engine;
}  // namespace paso

namespace paso::game {

// Vivired's battle: the first boss flies in over the scrolling arena, summons zombies and throws
// balls to kick back or bombs to jump, and sends waves of wind when a ball hurts it.
class ViviredBossScreen {
public:
    static constexpr const char* kSceneName = "ViviredBossScreen";
    // Where Vivired comes from, fights, and sinks to for its wind.
    static constexpr float kOriginX = 14.0f;
    static constexpr float kOriginY = 4.0f;
    static constexpr float kBaseX = 4.8f;
    static constexpr float kBaseY = -1.2f;
    static constexpr float kLowY = -2.2f;

    static void Build(Engine& engine);
};

}  // namespace paso::game
