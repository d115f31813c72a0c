#pragma once

#include <optional>

#include "platform/ui/Affine2D.h"
#include "platform/ui/Rect.h"

namespace paso {

class Canvas;
class GameObject;

// One active object of a canvas as the layout pass placed it, in drawing order.
struct UiElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    // In the element's own coordinates (origin at its pivot, canvas units, y up).
    Rect localRect;
    // From the element's coordinates to screen pixels (y down).
    Affine2D toScreen;
    // Screen pixels the element is clipped to, from the masks above it.
    std::optional<Rect> clip;
    // Screen pixels per canvas unit.
    float canvasScale = 1.0f;
};

}  // namespace paso
