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

// The props a level section places, as authored for the generated levels: each is built under the
// section's root at a point of the section (y up, the ground's top at the point's y where it stands).
// Tuning values and their reasons are in docs/tuning.md.
class LevelProps {
public:
    static GameObject& AddCoin(Engine& engine, Transform& parent, Vector2 at);
    // `ground` is the y of the floor the chest stands on.
    static GameObject& AddChest(Engine& engine, Transform& parent, float x, float ground);
    static GameObject& AddPuddle(Engine& engine, Transform& parent, float left, float right, float ground,
                                 float friction);
    static GameObject& AddBush(Engine& engine, Transform& parent, float x, float ground);
    // A hint sign whose dialog (`dialogName` on the level's canvas, when there is one) opens as the
    // avatar passes.
    static GameObject& AddSign(Engine& engine, Transform& parent, float x, float ground,
                               std::vector<std::string> sentences, std::string dialogName);
    // The hint box under the top bar: it types its sentences and hides itself after the last.
    static DialogPanel& AddDialog(Transform& canvas, std::string name, std::vector<std::string> sentences);
};

}  // namespace paso::game
