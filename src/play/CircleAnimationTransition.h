#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

// A circle that grows from a point until it covers the screen, swaps two panels while nothing can be
// seen, and shrinks away again. Its animation calls PanelTransition at the covered moment and
// DisableTransition at the end, which hides the transition's object. Showing the object plays it.
class CircleAnimationTransition : public Component {
public:
    // Names shared with the transition's animator.
    static constexpr const char* kTransitionState = "Transition";
    static constexpr const char* kPanelTransitionEvent = "PanelTransition";
    static constexpr const char* kDisableTransitionEvent = "DisableTransition";

    Ref<GameObject> panelToActivate;
    Ref<GameObject> panelToDeactivate;

    void SetPanelToActive(GameObject& panel) { panelToActivate = panel; }
    void SetPanelToDeactive(GameObject& panel) { panelToDeactivate = panel; }
    // The circle grows from the point's x and y (in the plane of the user interface).
    void SetNewPosition(const Transform& point);
    // Shows the panel to activate, then hides the panel to deactivate.
    void PanelTransition();
    // Hides the transition itself.
    void DisableTransition();

    std::string Inspect() const override;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace paso::game
