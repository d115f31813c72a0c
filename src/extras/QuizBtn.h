#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Button;
class Image;
class Text;
}  // namespace paso

namespace paso::game {

// An answer button of the quiz: it carries the answer it stands for, and a "Sí" or "No" answer wears
// the yes or no picture. While the finger is down the button shows its pressed picture.
class QuizBtn : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    std::string answerText;
    Ref<Text> label;
    Sprite yesSprite;
    Sprite noSprite;
    Sprite yesPressedSprite;
    Sprite noPressedSprite;
    // The picture shown while pressed; none keeps the picture as it is.
    Sprite pressedSprite;

    const std::string& GetAnswerText() const { return answerText; }
    // "Answet": the quiz's scenes and tools know the operation by this spelling.
    void SetAnswetText(const std::string& newText);

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    std::string Inspect() const override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ShowNormal();
    Ref<Image> image_;
    Ref<Button> button_;
    Sprite normalSprite_;
};

}  // namespace paso::game
