#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

// The pause pop-up of a level: a backdrop over the whole screen with the resume and quit buttons.
class PopUpPause : public paso::Component {
public:
    void Show();
    void Hide();
    void TriggerHideAnim();

    paso::Ref<paso::Button> resumeButton;
    paso::Ref<paso::Button> quitButton;

protected:
    void Start() override;
};
