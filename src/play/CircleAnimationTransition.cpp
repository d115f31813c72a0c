/*
 * Lets an animation drive a swap of panels: Awake binds two animator events to the swap and to the
 * hiding, and OnEnable restarts the animation. The panels must be set before the swap event fires,
 * since PanelTransition reads them only then.
 */
#include "play/CircleAnimationTransition.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Animator.h"

namespace paso::game {

void CircleAnimationTransition::Awake() {
    if (auto* animator = GetComponent<Animator>()) {
        animator->BindEvent(kPanelTransitionEvent, *this, [this] { PanelTransition(); });
        animator->BindEvent(kDisableTransitionEvent, *this, [this] { DisableTransition(); });
    }
}

void CircleAnimationTransition::OnEnable() {
    // The animator keeps its state while hidden: each showing plays the whole circle again.
    if (auto* animator = GetComponent<Animator>()) animator->Play(kTransitionState);
}

void CircleAnimationTransition::SetNewPosition(const Transform& point) {
    const Vector3 at = point.position();
    // The point's depth is dropped: a point at (3, 2, 5) puts the circle at (3, 2, 0).
    transform().SetPosition({at.x, at.y, 0.0f});
}

void CircleAnimationTransition::PanelTransition() {
    if (panelToActivate) panelToActivate->SetActive(true);
    if (panelToDeactivate) panelToDeactivate->SetActive(false);
}

// Going inactive here lets the next showing reach OnEnable and play the circle again.
void CircleAnimationTransition::DisableTransition() { gameObject().SetActive(false); }

std::string CircleAnimationTransition::Inspect() const {
    auto name = [](const Ref<GameObject>& panel) {
        return panel ? "\"" + panel->Path() + "\"" : std::string("null");
    };
    return "{\"panelToActivate\":" + name(panelToActivate) +
           ",\"panelToDeactivate\":" + name(panelToDeactivate) + "}";
}

}  // namespace paso::game
