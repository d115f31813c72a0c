/*
 * Works out how many screen pixels a canvas unit takes and, from that, the canvas's size in its
 * own units.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <string>

#include "platform/ui/RectLayout.h"

namespace paso {

float Canvas::ScaleFactor(Vector2 screen) const {
    // The smaller ratio wins: 1024×768 against 1920×1080 gives 0.533, so RootRect is 1920×1440.
    if (expand && screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    return RectLayout::CanvasScale(screen, referenceResolution, matchWidthOrHeight);
}

Rect Canvas::RootRect(Vector2 screen) const {
    const float s = ScaleFactor(screen);
    return {0.0f, 0.0f, screen.x / s, screen.y / s};
}

std::string Canvas::Inspect() const { return "{\"sortingOrder\":" + std::to_string(sortingOrder) + "}"; }

}  // namespace paso
