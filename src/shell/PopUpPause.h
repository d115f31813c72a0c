#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

namespace paso::game {

// The pause pop-up of a level: a backdrop over the whole screen with the resume and quit buttons.
class PopUpPause : public paso::Component {
public:
    static constexpr const char* kHideTrigger = "Hide";
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kHiddenEvent = "OnHidden";

    void Show();
    void Hide();
    void TriggerHideAnim();

    paso::Ref<paso::Button> resumeButton;
    paso::Ref<paso::Button> quitButton;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace paso::game
