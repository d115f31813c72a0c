#pragma once

#include <vector>

#include "platform/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiElement.h"

namespace paso {

class Engine;

// Lays out every active canvas for a screen size: the elements in drawing order (canvases by
// sorting order, each tree depth-first with children in sibling order), so the last element under
// a point is the topmost one.
class UiLayout {
public:
    static std::vector<UiElement> Build(Engine& engine, Vector2 screen);
    // The screen-pixel box around the element's (possibly rotated) rectangle.
    static Rect ScreenBounds(const UiElement& element);
    // True when the screen point lies inside the element's rectangle and its clip.
    static bool Hit(const UiElement& element, Vector2 screenPoint);
};

}  // namespace paso
