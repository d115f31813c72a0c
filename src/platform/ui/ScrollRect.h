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
// its edges. A drag let go while moving flings the content on, slowing down until it stops or
// meets an edge. Put a RectMask2D on the viewport to clip what lies outside it.
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> content;
    // The visible area; this object's own rectangle when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Canvas units per wheel step.
    float scrollSensitivity = 40.0f;
    // The content goes on moving after a drag that ends in motion.
    bool inertia = true;
    // Share of the fling's speed kept after one second (on unscaled time, so it works while paused).
    float decelerationRate = 0.135f;
    UiEvent<Vector2> onValueChanged;

    // 0..1 per axis: 0 shows the left (bottom) end of the content, 1 the right (top) end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    // Scrolls the least that shows the whole of an item of the content (as far as the view holds it).
    void Reveal(const RectTransform& item);

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnScroll(const PointerEventData& event) override;

    // Canvas units per second of the fling now running; zero at rest.
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    std::string Inspect() const override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Moves the content by canvas units, then clamps it so that it covers the viewport; returns the
    // correction the clamp applied.
    Vector2 MoveContent(Vector2 delta);
    RectTransform* View() const;
    float CanvasScale() const;
    Vector2 ContentPosition() const;

    Vector2 velocity_;
    Vector2 previousPosition_;
    bool dragging_ = false;
};

}  // namespace paso
