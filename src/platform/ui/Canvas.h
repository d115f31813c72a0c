#pragma once

#include "platform/Component.h"
#include "platform/Vector2.h"
#include "platform/ui/Rect.h"

namespace paso {

// The root of a user-interface tree drawn over the world in screen space. Its children are laid out
// in reference pixels (1920×1080 unless changed) scaled to the screen.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // 0 keeps the reference width on screen, 1 the reference height.
    float matchWidthOrHeight = 0.5f;
    // Keeps the whole reference rectangle on screen at any shape, the canvas growing past it the other
    // way (taller on 4:3, wider on 21:9), instead of matching width or height.
    bool expand = false;
    // Canvases with a higher order draw later, on top.
    int sortingOrder = 0;

    float ScaleFactor(Vector2 screen) const;
    // The canvas's own rectangle in canvas units, from (0, 0).
    Rect RootRect(Vector2 screen) const;

    std::string Inspect() const override;
};

}  // namespace paso
