#pragma once

#include <string>

#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace paso {

// A value between minValue and maxValue (0..1 by default) set by dragging along the slider or from
// code. The change event runs on every set, from code too, so screens that set stored values see
// them applied by the listeners.
class Slider : public Selectable, public DragHandler, public PointerClickHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // An on/off switch: a tap flips it between its ends and a drag lets go at the nearer end, so the
    // pointer never leaves it half-way. Code may still set any value.
    bool actsAsSwitch = false;
    // The fill grows from the left to the value; the handle sits at the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers), then runs the change event. A listener that sets the
    // value again changes it without a second, nested run.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    // One step from the keyboard (a tenth of the range, or one whole number; a switch goes to the
    // end in that direction).
    void Nudge(int direction);

    void OnPointerDown(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

    std::string Inspect() const override;

protected:
    void Start() override;

private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEventData& event);
    void UpdateVisuals();

    float value_ = 0.0f;
    bool notifying_ = false;
};

}  // namespace paso
