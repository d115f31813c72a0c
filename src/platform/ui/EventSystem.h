#pragma once

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"
#include "platform/ui/PointerEventData.h"

namespace paso {

class GameObject;
class Input;

// Routes this frame's pointer events of the Input service: to the topmost user-interface element
// under the pointer first, else to the world object the Input service's world picker finds.
// Enter and exit go to every object that the pointer entered or left along the parent chain; down,
// up, click, drag and wheel go to the first object up the chain that handles them. Keyboard focus
// (the selected object) moves with presses. A scene has one, on an object of its own; switching
// that object off blocks all pointer input.
class EventSystem : public Component {
public:
    // Movement in screen pixels before a press turns into a drag (and stops being a click).
    float dragThreshold = 10.0f;

    GameObject* selectedGameObject() const { return selected_.Get(); }
    // Tells the old selection it lost focus and the new one it has it.
    void SetSelectedGameObject(GameObject* object);

    // The object a pointer event at the screen point would reach first (UI, then world).
    GameObject* RaycastObject(Vector2 screenPoint);
    // True when an active user-interface element is under the point (it blocks the world).
    bool IsPointerOverUi(Vector2 screenPoint);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Process(const Input& input);
    void Move(Vector2 position);
    void Down(Vector2 position);
    void Up(Vector2 position);
    void Wheel(Vector2 position, Vector2 steps);
    PointerEventData Event(Vector2 position);
    GameObject* UiHit(Vector2 screenPoint);

    std::vector<Ref<GameObject>> hovered_;
    Ref<GameObject> press_;
    Ref<GameObject> click_;
    Ref<GameObject> drag_;
    Ref<GameObject> selected_;
    Vector2 pressPosition_;
    Vector2 lastPosition_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
};

}  // namespace paso
