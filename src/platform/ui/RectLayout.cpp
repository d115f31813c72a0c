/*
 * Places a rectangle from anchors, pivot, offset and size delta, and derives one canvas scale from
 * two screen ratios, by pure arithmetic on the arguments.
 */
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace paso {

Vector2 RectLayout::AnchorReference(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    const Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

Rect RectLayout::Compute(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 anchoredPosition, Vector2 sizeDelta) {
    // Anchors at 0 and 1 in a parent 800 wide with a size delta of -100 give a width of 700.
    const float width = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x;
    const float height = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y;
    const Vector2 pivotPoint = AnchorReference(parent, anchorMin, anchorMax, pivot) + anchoredPosition;
    return {pivotPoint.x - pivot.x * width, pivotPoint.y - pivot.y * height, width, height};
}

float RectLayout::CanvasScale(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    match = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A screen twice the reference width at equal height and match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace paso
