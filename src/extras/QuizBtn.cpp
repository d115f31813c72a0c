/*
 * Keeps an answer button's text and picture in step. The sprite found on the image at Awake is the
 * normal picture until a yes or no answer replaces it, so Awake has to run before SetAnswetText,
 * or it would overwrite that choice. A press swaps in the pressed picture; a release or a disable
 * goes through ShowNormal to put the normal one back.
 */
#include "extras/QuizBtn.h"

#include "extras/QuestionConfig.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paso::game {

void QuizBtn::Awake() {
    image_ = GetComponent<Image>();
    button_ = GetComponent<Button>();
    if (image_) normalSprite_ = image_->sprite;
}

void QuizBtn::SetAnswetText(const std::string& newText) {
    answerText = newText;
    if (label) label->text = newText;
    // Only the normal and the pressed picture change; the other states keep theirs.
    if (newText == QuestionConfig::kYes) {
        normalSprite_ = yesSprite;
        pressedSprite = yesPressedSprite;
    } else if (newText == QuestionConfig::kNo) {
        normalSprite_ = noSprite;
        pressedSprite = noPressedSprite;
    } else {
        return;
    }
    ShowNormal();
}

void QuizBtn::ShowNormal() {
    if (image_ && !normalSprite_.path.empty()) image_->sprite = normalSprite_;
}

void QuizBtn::OnPointerDown(const PointerEventData&) {
    // A button that takes no taps shows no press either.
    if (!image_ || pressedSprite.path.empty() || (button_ && !button_->IsInteractable())) return;
    image_->sprite = pressedSprite;
}

void QuizBtn::OnPointerUp(const PointerEventData&) { ShowNormal(); }

// A button hidden under the finger must not come back looking pressed.
void QuizBtn::OnDisable() { ShowNormal(); }

std::string QuizBtn::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("answerText");
    w.String(answerText);
    w.Key("sprite");
    w.String(image_ ? image_->sprite.path : std::string());
    w.Key("pressedSprite");
    w.String(pressedSprite.path);
    w.Key("interactable");
    w.Bool(button_ && button_->interactable());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
