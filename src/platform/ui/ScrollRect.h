#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace paso {

// A scroll list: dragging or the wheel moves the content rectangle inside the viewport, never past
// its edges. Put a RectMask2D on the viewport to clip what lies outside it.
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> content;
    // The visible area; this object's own rectangle when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Canvas units per wheel step.
    float scrollSensitivity = 40.0f;
    UiEvent<Vector2> onValueChanged;

    // 0..1 per axis: 0 shows the left (bottom) end of the content, 1 the right (top) end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 position);

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnScroll(const PointerEventData& event) override;

    std::string Inspect() const override;

private:
    // Moves the content by canvas units, then clamps it so that it covers the viewport.
    void MoveContent(Vector2 delta);
    RectTransform* View() const;
    float CanvasScale() const;
};

}  // namespace paso
