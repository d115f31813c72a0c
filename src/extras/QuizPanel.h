#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Animator;
}

namespace paso::game {

// An answer panel of the quiz. Its "Hide" animation ends by calling Hide(); each time the panel is
// shown again its animation starts over from the show state.
class QuizPanel : public Component {
public:
    static constexpr const char* kShowState = "QuizPanelShow";

    Ref<Animator> anim;

    void Hide();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace paso::game
