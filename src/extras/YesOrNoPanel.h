#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class QuizBtn;

// The answer panel of "Sí"/"No" questions: its two buttons, "Sí" first.
class YesOrNoPanel : public Component {
public:
    Ref<QuizBtn> yesButton;
    Ref<QuizBtn> noButton;

    QuizBtn* GetYesButton() const { return yesButton.Get(); }
    QuizBtn* GetNoButton() const { return noButton.Get(); }
};

}  // namespace paso::game
