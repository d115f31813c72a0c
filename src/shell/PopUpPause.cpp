#include "shell/PopUpPause.h"

#include "platform/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Renderer.h"

namespace paso::game {

void PopUpPause::Show() {
    gameObject().SetActive(true);
    // The animator keeps its state while hidden: each opening plays the entrance again.
    if (auto* animator = GetComponent<paso::Animator>()) animator->Play(kShowState);
}

void PopUpPause::Hide() { gameObject().SetActive(false); }

void PopUpPause::TriggerHideAnim() {
    if (auto* animator = GetComponent<paso::Animator>()) {
        animator->SetTrigger(kHideTrigger);
    } else {
        Hide();
    }
}

void PopUpPause::Awake() {
    if (auto* animator = GetComponent<paso::Animator>()) {
        animator->BindEvent(kHiddenEvent, *this, [this] { Hide(); });
    }
}

void PopUpPause::Start() {
    auto* rect = GetComponent<paso::RectTransform>();
    if (!rect) return;
    const paso::Vector2 screen = paso::Renderer::ScreenSize(engine());
    // The screen in canvas units: screen pixels taken as canvas units would leave a window smaller
    // than the reference resolution partly uncovered.
    const auto* canvas = gameObject().GetComponentInParent<paso::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    rect->SetSize({screen.x / scale, screen.y / scale});
}

}  // namespace paso::game
