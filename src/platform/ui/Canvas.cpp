#include "platform/ui/Canvas.h"

#include <string>

#include "platform/ui/RectLayout.h"

namespace paso {

float Canvas::ScaleFactor(Vector2 screen) const {
    return RectLayout::CanvasScale(screen, referenceResolution, matchWidthOrHeight);
}

Rect Canvas::RootRect(Vector2 screen) const {
    const float s = ScaleFactor(screen);
    return {0.0f, 0.0f, screen.x / s, screen.y / s};
}

std::string Canvas::Inspect() const { return "{\"sortingOrder\":" + std::to_string(sortingOrder) + "}"; }

}  // namespace paso
