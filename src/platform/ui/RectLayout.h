#pragma once

#include "platform/Vector2.h"
#include "platform/ui/Rect.h"

namespace paso {

// The anchor and pivot maths of user-interface rectangles, free of any object so that it can be
// checked on its own. Coordinates are y-up; (0, 0) anchors sit at the parent's bottom-left.
class RectLayout {
public:
    // The rectangle in the parent's coordinates: the anchor box inside the parent, grown by
    // sizeDelta, with the pivot placed at anchoredPosition from the anchor reference point.
    static Rect Compute(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                        Vector2 anchoredPosition, Vector2 sizeDelta);
    // The point anchoredPosition is measured from: the anchor box's point at the pivot.
    static Vector2 AnchorReference(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot);
    // Scale from reference pixels to screen pixels; match 0 follows the width, 1 the height, and
    // values between blend the two on a logarithmic scale.
    static float CanvasScale(Vector2 screen, Vector2 reference, float match);
};

}  // namespace paso
