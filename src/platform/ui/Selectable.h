#pragma once

#include "platform/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace paso {

// The shared behaviour of controls: the interactable switch and the colour of the target graphic
// for the normal, highlighted (pointer over it), pressed and disabled states.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    ColorBlock colors;
    // Tinted by the state; the object's own graphic when not set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable, and its object active and the component enabled.
    bool IsInteractable() const;
    // Unscaled game time since when the control has been both shown and interactable; the event
    // system lets a control that has just appeared or just become usable ignore presses.
    double readySince() const;

    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool pressed() const { return pressed_; }

private:
    void ApplyTint();

    bool interactable_ = true;
    double interactableSince_ = 0.0;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace paso
