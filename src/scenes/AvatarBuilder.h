#pragma once

#include <memory>

#include "platform/Vector3.h"
#include "platform/physics/LayerMask.h"

namespace paso {
class Engine;
class GameObject;
struct AnimatorController;
}  // namespace paso

namespace paso::game {

class Player;

// The avatar of a level as authored: its body and probes, the parts drawn from the profile's looks,
// the animation graph the player's parameters drive, its particles, sounds and special attacks.
// Tuning values and their reasons are in docs/tuning.md.
class AvatarBuilder {
public:
    // Physics layers of a level, named by LevelLayers().
    static constexpr int kPlatformLayer = 8;
    static constexpr int kFloatPlatformLayer = 9;
    static constexpr int kPlayerLayer = 10;
    static constexpr int kEnemyLayer = 11;
    static constexpr int kPickupLayer = 12;
    static constexpr int kPlayerAttackLayer = 13;

    // Tuning.
    static constexpr float kRunSpeed = 52.0f;
    static constexpr float kJumpPower = 1000.0f;
    static constexpr float kGravityScale = 6.0f;
    static constexpr float kMass = 1.0f;
    static constexpr float kPixelsPerUnit = 125.0f;

    // Names the level's layers and sets which of them meet.
    static void LevelLayers(Engine& engine);
    static Player& Create(Engine& engine, Vector3 position);
    static std::shared_ptr<const AnimatorController> Animation();
};

}  // namespace paso::game
