#pragma once

#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace paso {

class GameObject;

// What a pointer event handler is told: screen pixels are y-down from the top-left corner.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous pointer event.
    Vector2 delta;
    // Wheel steps: positive y scrolls up.
    Vector2 scrollDelta;
    // The point in the world under the pointer (through the main camera).
    Vector3 worldPosition;
    // The object the pointer went down on (the one that handles it), if any.
    GameObject* pointerPress = nullptr;
    bool dragging = false;
};

}  // namespace paso
