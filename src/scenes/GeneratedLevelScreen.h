#pragma once

#include "platform/Vector2.h"

namespace paso {
class Engine;
}  // namespace paso

namespace paso::game {

class GenerateRandomLevel;

// A normal level of the world map: the generator lays out sections of the current map's layout
// (assets/levels/layouts.json) behind the start section, with the follow camera, the kill zone under
// it, the layout's scrolling scenery, the avatar and the level's windows. The end windows lead back to
// the world map.
class GeneratedLevelScreen {
public:
    static constexpr const char* kSceneName = "GeneratedLevelScreen";
    // Where the avatar starts, standing on the start section's ground (its top at y = -4).
    static constexpr paso::Vector2 kStart{3.0f, -3.1f};
    static constexpr paso::Vector2 kCameraOffset{5.0f, 0.5f};
    // The camera starts following once the avatar reaches this x, and then catches up gently.
    static constexpr float kFollowSensorX = 5.0f;

    static void Build(Engine& engine);
    // The level's world without its user interface (for the benchmark and the tests): camera,
    // scenery, generator, kill zone and avatar. The generator assembles on the first frame.
    static GenerateRandomLevel& BuildWorld(Engine& engine);
};

}  // namespace paso::game
