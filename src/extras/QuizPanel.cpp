/*
 * Restarts the panel's animation whenever it is enabled.
 */
#include "extras/QuizPanel.h"

#include "platform/GameObject.h"
#include "platform/ui/Animator.h"

namespace paso::game {

void QuizPanel::Awake() {
    if (!anim) anim = GetComponent<Animator>();
}

void QuizPanel::OnEnable() {
    if (!anim || !anim->controller()) return;
    // A trigger left set from the last time could hide the panel again.
    anim->ResetTrigger("Hide");
    anim->Play(kShowState);
}

void QuizPanel::Hide() { gameObject().SetActive(false); }

}  // namespace paso::game
