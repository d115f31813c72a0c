#pragma once

namespace paso {
class Engine;
}  // namespace paso

namespace paso::game {

// Zorariz's battle: the third boss stands behind the avatar and throws bombs and zombies onto the
// ground ahead; a jumped bomb rolls on into Zorariz. A long throw rains soda platforms and Zorariz
// rests; an avatar knocked into it gets a strike.
class ZorarizBossScreen {
public:
    static constexpr const char* kSceneName = "ZorarizBossScreen";
    // The avatar runs further right here, with Zorariz behind it on the left.
    static constexpr float kAvatarX = 1.0f;
    static constexpr float kOriginX = -16.0f;
    static constexpr float kBaseX = -5.0f;
    // Where the throws land, ahead of the avatar.
    static constexpr float kLandX = 8.5f;

    static void Build(Engine& engine);
};

}  // namespace paso::game
