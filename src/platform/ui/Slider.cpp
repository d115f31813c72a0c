/*
 * Keeps one number within a range and maps it both ways: a pointer's x across the slider's screen
 * rectangle becomes a value, and the value becomes anchors for the fill and the handle. Presses,
 * drags, clicks and keyboard steps change it through SetValue, which stores and redraws first and
 * runs the listeners last.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Renderer.h"

namespace paso {

float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A NaN would pass through std::clamp, so non-finite input becomes the lower end instead.
    v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    SetValueWithoutNotify(value);
    // A listener's own SetValue call stops here, with value_ and the visuals already updated.
    if (notifying_) return;
    notifying_ = true;
    onValueChanged.Invoke(value_);
    notifying_ = false;
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    // Equal ends would divide by zero. A reversed range still works: from 10 to 0, the value 8
    // gives -2 / -10 = 0.2.
    return std::fabs(range) < 1e-9f ? 0.0f : (value_ - minValue) / range;
}

void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) fill->SetAnchors({0.0f, 0.0f}, {t, 1.0f});
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchors({t, 0.0f}, {t, 1.0f});
        handle->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void Slider::SetFromPointer(const PointerEventData& event) {
    if (!IsInteractable()) return;
    Renderer* renderer = engine().GetSystem<Renderer>();
    if (!renderer) return;
    const auto box = renderer->ScreenRectOf(gameObject());
    if (!box || box->width <= 0.0f) return;
    const float t = std::clamp((event.position.x - box->x) / box->width, 0.0f, 1.0f);
    const float v = minValue + (maxValue - minValue) * t;
    // Compares after rounding, so a drag within one whole step stays silent: 5.2 becomes 5, which
    // is already set.
    if (Clamp(v) != value_) SetValue(v);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    // A switch waits for the click or the drag: a press alone must not move it to where it landed.
    if (!actsAsSwitch) SetFromPointer(event);
}

void Slider::OnBeginDrag(const PointerEventData& event) { SetFromPointer(event); }
void Slider::OnDrag(const PointerEventData& event) { SetFromPointer(event); }

void Slider::OnEndDrag(const PointerEventData&) {
    if (actsAsSwitch && IsInteractable()) SetValue(normalizedValue() >= 0.5f ? maxValue : minValue);
}

void Slider::OnPointerClick(const PointerEventData&) {
    // A half-way value set from code, such as 0.4 in 0..1, goes to maxValue.
    if (actsAsSwitch && IsInteractable()) SetValue(value_ >= maxValue ? minValue : maxValue);
}

void Slider::Nudge(int direction) {
    if (!IsInteractable() || direction == 0) return;
    if (actsAsSwitch) {
        SetValue(direction > 0 ? maxValue : minValue);
        return;
    }
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value_ + (direction > 0 ? step : -step));
}

std::string Slider::Inspect() const {
    return "{\"value\":" + std::to_string(value_) +
           ",\"interactable\":" + (interactable() ? "true" : "false") + "}";
}

}  // namespace paso
