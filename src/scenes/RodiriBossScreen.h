#pragma once

namespace paso {
class Engine;
}  // namespace paso

namespace paso::game {

// Rodiri's battle: the second boss walks in over the scrolling arena, shoots low (jump) or high
// (stay down), summons zombies and, after its count, winds up and dashes across (jump it).
class RodiriBossScreen {
public:
    static constexpr const char* kSceneName = "RodiriBossScreen";
    // Further left than on the other stages: Rodiri's shots and dash get a long run-up.
    static constexpr float kAvatarX = -6.5f;
    static constexpr float kOriginX = 14.0f;
    static constexpr float kBaseX = 1.0f;
    static constexpr float kDashX = -14.0f;

    static void Build(Engine& engine);
};

}  // namespace paso::game
