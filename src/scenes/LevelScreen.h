#pragma once

#include <string>
#include <vector>

#include "platform/Vector2.h"

namespace paso {
class Engine;
class GameObject;
class Transform;
}  // namespace paso

namespace paso::game {

class DialogPanel;
class LevelSettings;
class Player;

// The hand-made test level until generated levels exist: ground with gaps, a puddle, one-way
// platforms, a wall shaft for wall jumps, bushes, coins, a hint sign, a few enemies and the chest,
// with the level's controls, power bar and end windows. The end windows lead back to the world map.
class LevelScreen {
public:
    static constexpr const char* kSceneName = "LevelScreen";
    // Top of the ground, and where the avatar starts.
    static constexpr float kGroundTop = -3.5f;
    static constexpr paso::Vector2 kStart{-6.0f, -2.6f};
    // The camera's lead over the avatar: the child sees what comes.
    static constexpr paso::Vector2 kCameraOffset{5.0f, 0.5f};

    static void Build(Engine& engine);
    // The level's session and user interface: power bar, controls, coin counter, end windows (a retry
    // loads `levelScene` again) and the pause pop-up. Returns the canvas.
    static Transform& AddInterface(Engine& engine, const std::string& levelScene);
    // The level's world without its user interface (for the benchmark and the physics tests).
    static Player& BuildWorld(Engine& engine);
    // The number of coins placed in the level.
    static int CoinCount();
    // A coin at a world point, on the pick-up layer.
    static GameObject& AddCoin(Engine& engine, paso::Vector2 at);
    // A solid block of ground or wall: its left, right, bottom and top edges.
    static GameObject& AddBlock(Engine& engine, std::string name, float left, float right, float bottom,
                                float top, bool wall);
    // A level's interface on a new main canvas: the top bar with the pause button, the power bar, the
    // controls and the end windows (retry opens sceneName again; the others lead back to the world
    // map). Returns the canvas.
    static GameObject& AddPlayUi(Engine& engine, LevelSettings& settings, const std::string& sceneName,
                                 const std::string& winLine);
    // A hint box that types its sentences and hides itself after the last, hidden until shown.
    static DialogPanel& AddDialogPanel(Transform& canvas, std::string name,
                                       std::vector<std::string> sentences);
};

}  // namespace paso::game
