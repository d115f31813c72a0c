#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Rect.h"

namespace paso {

class GameObject;
class Input;
class Panel;
class Selectable;

// Routes this frame's pointer events of the Input service: to the topmost user-interface element
// under the pointer first, else to the world object the Input service's world picker finds.
// Enter and exit go to every object that the pointer entered or left along the parent chain; down,
// up, click, drag and wheel go to the first object up the chain that handles them. Keyboard focus
// (the selected object) moves with presses, with Tab, and with the arrows, a controller's d-pad or
// left stick to the nearest control in that direction (up and down, and the d-pad, also out of a
// field being typed into); Return, Space and Escape act on the front panel (see Panel), and a
// controller's A and B act as Return and Escape. A press from the keys is a tap on the control: any
// Selectable takes the focus and hears it through its object's click handlers. A scene has one, on an
// object of its own; switching that object off blocks all input.
//
// Taps land once: a press counts for an object only when it began on it while it was shown, usable
// and ready. An object is not ready for `pressGuardSeconds` after it appeared (its handler became
// active), became interactable or took a click, so the second tap of a child's double tap does not
// land on the button that the first tap brought up under the same spot.
class EventSystem : public Component {
public:
    // Unscaled game time, the span of a double tap. One setting for the whole game.
    static float pressGuardSeconds;

    // Movement in screen pixels before a press turns into a drag (and stops being a click).
    float dragThreshold = 10.0f;

    GameObject* selectedGameObject() const { return selected_.Get(); }
    // Tells the old selection it lost focus and the new one it has it.
    void SetSelectedGameObject(GameObject* object);
    // True when the selection came from the keyboard: it is drawn with a focus ring.
    bool focusVisible() const { return focusVisible_; }

    // The object a pointer event at the screen point would reach first (UI, then world).
    GameObject* RaycastObject(Vector2 screenPoint);
    // True when an active user-interface element is under the point (it blocks the world).
    bool IsPointerOverUi(Vector2 screenPoint);
    // Seconds until a press on the object (through the handlers it or its parents have) would
    // count; 0 when it would now. Usability is not waited for: a disabled control stays disabled.
    float SecondsUntilReady(GameObject& object) const;

    // The panel that takes the keys (none when the screen has no shown panel), and the controls
    // that Tab walks through, in reading order: top to bottom, left to right within a row.
    Panel* FrontPanel();
    std::vector<Selectable*> FocusOrder();

    // The selected object's path, whether its highlight shows and the front panel's path, for tools.
    std::string Inspect() const override;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Scope {
        Panel* panel = nullptr;
        std::vector<Selectable*> controls;
        // Screen bounds of the controls, in the same order.
        std::vector<Rect> boxes;
    };
    Scope FrontScope();
    // A panel that opens over the focused control takes its highlight away (the next arrow shows where
    // the focus is in the panel); when the panel closes, the focus goes back to that control.
    void FollowPanels();
    void Process(const Input& input);
    void Keys(const Input& input);
    void MoveFocus(int step);
    // To the nearest control whose centre lies in the direction (screen pixels, y down); the first
    // press only shows where the focus is: on the panel's main button when nothing is chosen yet.
    void Navigate(const Scope& scope, Selectable* focused, Vector2 direction);
    // Keyboard focus with its highlight, scrolled into view inside a scroll list.
    void ShowFocus(GameObject& object);
    // A tap from the keyboard or a controller on a control, when it is ready and takes taps.
    bool Activate(const Scope& scope, Selectable* control);
    void Move(Vector2 position);
    void Down(Vector2 position);
    void Up(Vector2 position);
    void Wheel(Vector2 position, Vector2 steps);
    PointerEventData Event(Vector2 position);
    GameObject* UiHit(Vector2 screenPoint);
    float Wait(const GameObject* handler) const;

    std::vector<Ref<GameObject>> hovered_;
    Ref<GameObject> press_;
    Ref<GameObject> click_;
    Ref<GameObject> drag_;
    Ref<GameObject> selected_;
    Ref<GameObject> lastClicked_;
    // The control a panel opened over, for the focus to go back to.
    Ref<GameObject> covered_;
    // Panel::ShownVersion() when the focus was last checked against the front panel.
    std::uint64_t panelsSeen_ = 0;
    double lastClickTime_ = 0.0;
    Vector2 pressPosition_;
    Vector2 lastPosition_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    bool focusVisible_ = false;
    // An input field was being edited when the last frame ended: its Return ends the edit and
    // must not also press the panel's main button, whichever of the two reads the key first.
    bool editingLastFrame_ = false;
};

}  // namespace paso
