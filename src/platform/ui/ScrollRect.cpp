#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Renderer.h"

namespace paso {

namespace {

// The content's rectangle in the viewport's coordinates; assumes the content is a direct child of
// the viewport or sits under it with no rotation or scale in between, as scroll lists are built.
Rect ContentInView(const RectTransform& content, const RectTransform& view) {
    const Rect r = content.rect();
    const Vector3 origin = view.transform().InverseTransformPoint(content.transform().position());
    return {origin.x + r.x, origin.y + r.y, r.width, r.height};
}

// Below this speed, in canvas units per second, a fling has stopped.
constexpr float kRestSpeed = 10.0f;
// How quickly the measured drag speed follows the finger, per second.
constexpr float kVelocityFollow = 10.0f;

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::CanvasScale() const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->ScaleFactor(Renderer::ScreenSize(engine())) : 1.0f;
}

Vector2 ScrollRect::ContentPosition() const {
    const RectTransform* c = content.Get();
    return c ? c->anchoredPosition() : Vector2{};
}

Vector2 ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vector2 pos = c->anchoredPosition() + delta;
    c->SetAnchoredPosition(pos);
    // Clamp: a content smaller than the view keeps its start edge (left, top) at the view's.
    const Rect view = v->rect();
    const Rect r = ContentInView(*c, *v);
    Vector2 fix;
    if (r.width <= view.width || r.x > view.x) {
        fix.x = view.x - r.x;
    } else if (r.xMax() < view.xMax()) {
        fix.x = view.xMax() - r.xMax();
    }
    if (r.height <= view.height || r.yMax() < view.yMax()) {
        fix.y = view.yMax() - r.yMax();
    } else if (r.y > view.y) {
        fix.y = view.y - r.y;
    }
    if (!horizontal) fix.x = 0;
    if (!vertical) fix.y = 0;
    c->SetAnchoredPosition(pos + fix);
    onValueChanged.Invoke(normalizedPosition());
    return fix;
}

Vector2 ScrollRect::normalizedPosition() {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    const Rect view = v->rect();
    const Rect r = ContentInView(*c, *v);
    const float spareX = r.width - view.width, spareY = r.height - view.height;
    return {spareX > 0 ? std::clamp((view.x - r.x) / spareX, 0.0f, 1.0f) : 0.0f,
            spareY > 0 ? std::clamp((view.y - r.y) / spareY, 0.0f, 1.0f) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    const Rect view = v->rect();
    const Rect r = ContentInView(*c, *v);
    const float spareX = std::max(0.0f, r.width - view.width),
                spareY = std::max(0.0f, r.height - view.height);
    const Vector2 wanted{view.x - p.x * spareX, view.y - p.y * spareY};
    MoveContent({wanted.x - r.x, wanted.y - r.y});
}

void ScrollRect::Reveal(const RectTransform& item) {
    RectTransform* v = View();
    if (!content || !v) return;
    const Rect view = v->rect();
    const Rect r = item.rect();
    const Vector3 origin = v->transform().InverseTransformPoint(item.transform().position());
    const Rect box{origin.x + r.x, origin.y + r.y, r.width, r.height};
    // The start edge (left, top) wins when the item is larger than the view.
    const auto shift = [](float low, float high, float viewLow, float viewHigh, bool startIsLow) {
        if (high - low > viewHigh - viewLow) return startIsLow ? viewLow - low : viewHigh - high;
        if (low < viewLow) return viewLow - low;
        if (high > viewHigh) return viewHigh - high;
        return 0.0f;
    };
    velocity_ = {};
    MoveContent({shift(box.x, box.xMax(), view.x, view.xMax(), true),
                 shift(box.y, box.yMax(), view.y, view.yMax(), false)});
}

void ScrollRect::LateUpdate() {
    const float dt = time().unscaledDeltaTime();
    if (dt <= 0.0f) return;
    if (dragging_) {
        // The speed of the last frames of the drag, smoothed so that one jerky frame does not fling.
        const Vector2 position = ContentPosition();
        const Vector2 measured = (position - previousPosition_) * (1.0f / dt);
        const float follow = std::min(1.0f, dt * kVelocityFollow);
        velocity_ = velocity_ + (measured - velocity_) * follow;
        previousPosition_ = position;
        return;
    }
    if (velocity_ == Vector2{}) return;
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    if (std::abs(velocity_.x) < kRestSpeed) velocity_.x = 0.0f;
    if (std::abs(velocity_.y) < kRestSpeed) velocity_.y = 0.0f;
    if (velocity_ == Vector2{}) return;
    const Vector2 fix = MoveContent(velocity_ * dt);
    // An edge stops the fling along its axis.
    if (fix.x != 0.0f) velocity_.x = 0.0f;
    if (fix.y != 0.0f) velocity_.y = 0.0f;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
    previousPosition_ = ContentPosition();
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    const float s = CanvasScale();
    // Screen pixels are y-down; canvas units are y-up.
    MoveContent({event.delta.x / s, -event.delta.y / s});
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(const PointerEventData& event) {
    Vector2 d{event.scrollDelta.x, event.scrollDelta.y};
    // A vertical wheel scrolls a horizontal-only list sideways.
    if (!vertical && horizontal && d.x == 0.0f) d.x = -d.y;
    velocity_ = {};
    MoveContent({-d.x * scrollSensitivity, -d.y * scrollSensitivity});
}

std::string ScrollRect::Inspect() const {
    auto* self = const_cast<ScrollRect*>(this);
    const Vector2 p = self->normalizedPosition();
    return "{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) +
           ",\"velocityX\":" + std::to_string(velocity_.x) + ",\"velocityY\":" + std::to_string(velocity_.y) +
           "}";
}

}  // namespace paso
