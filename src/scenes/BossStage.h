#pragma once

#include <string>
#include <vector>

#include "platform/Template.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/ui/AnimatorController.h"

namespace paso {
class Engine;
class GameObject;
class Transform;
}  // namespace paso

namespace paso::game {

class Boss;
class BossController;
class LevelSettings;
class MoveTracker;
class Player;

// The arena all boss battles share: a fixed camera with its fog, the sky and hills, a ground that
// scrolls under the avatar running in place, a kill line far left that removes what passed the
// avatar, the level's controls, power bar and end windows, and the boss's health bar.
class BossStage {
public:
    static constexpr float kGroundTop = -3.5f;
    // Where the avatar runs in place, and the ground's speed under it (units per second).
    static constexpr float kAvatarX = -5.0f;
    static constexpr float kGroundSpeed = 3.5f;
    static constexpr float kCameraSize = 6.0f;
    // A boss with a solid body (Zorariz): it meets the avatar, its bombs and the special shot, and
    // lets the zombies walk through.
    static constexpr int kBossLayer = 14;

    struct Parts {
        Player* player = nullptr;
        MoveTracker* tracker = nullptr;
        LevelSettings* settings = nullptr;
        GameObject* canvas = nullptr;
    };

    // The stage without its boss; sceneName is what the retry button opens.
    // Names the boss layer and sets what it meets (after the level's layers).
    static void BossLayers(Engine& engine);
    static Parts Build(Engine& engine, const std::string& sceneName, const std::string& winLine,
                       float avatarX = kAvatarX);
    // The health bar and its caption under the top bar, wired to the boss.
    static void AddHealthBar(Transform& canvas, Boss& boss);
    // The victory dialog, shown by the boss once the ground stands; its end leaves the battle.
    static void AddWinChat(Transform& canvas, BossController& boss, std::vector<std::string> sentences);
    // A zombie of the boss's summons (its kind and speed are set by the boss).
    static Template Zombie();
    // A puff shown where something bursts.
    static Template Burst(float size);
    // A world sprite from an art file (its path under the assets), at a position under a parent or at
    // the root, drawn at the given order.
    static GameObject& AddSprite(Engine& engine, std::string name, const std::string& file,
                                 float pixelsPerUnit, Vector3 at, int order, Transform* parent = nullptr,
                                 Vector2 pivot = {0.5f, 0.5f});
    // An animation state of the bosses' controllers: its name, length and whether it loops.
    static AnimatorController::State AnimState(std::string name, float duration, bool loop);
    // A scene point at a world position, under a parent or at the root.
    static GameObject& AddPoint(Engine& engine, std::string name, float x, float y,
                                Transform* parent = nullptr);
};

}  // namespace paso::game
