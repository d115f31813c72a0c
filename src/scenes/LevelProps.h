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

// The level props as authored: each is built under a parent (a section's root; none: the scene's
// root) at a point of the parent's space (y up, `ground` the top of the floor it stands on).
// Tuning values and their reasons are in docs/tuning.md.
class LevelProps {
public:
    static GameObject& AddCoin(Engine& engine, Transform* parent, Vector2 at);
    static GameObject& AddChest(Engine& engine, Transform* parent, float x, float ground);
    static GameObject& AddPuddle(Engine& engine, Transform* parent, float left, float right, float ground,
                                 float friction);
    static GameObject& AddBush(Engine& engine, Transform* parent, float x, float ground);
    // A hint sign whose dialog (`dialogName` on the level's canvas, when there is one) opens as the
    // avatar passes.
    static GameObject& AddSign(Engine& engine, Transform* parent, float x, float ground,
                               std::vector<std::string> sentences, std::string dialogName);
    // The hint box under the top bar: it types its sentences and hides itself after the last.
    static DialogPanel& AddDialog(Transform& canvas, std::string name, std::vector<std::string> sentences);
};

}  // namespace paso::game
