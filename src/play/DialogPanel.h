#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/RoutineHandle.h"
#include "platform/ui/UiEvent.h"

namespace paso {
class Animator;
class Text;
}  // namespace paso

namespace paso::game {

// A text box that types its sentences letter by letter; the next sentence comes from its continue
// button, by itself a second after the last letter, or from the caller (the quiz).
class DialogPanel : public Component {
public:
    Ref<Text> textDisplay;
    std::vector<std::string> sentences;
    // Seconds per letter.
    float typingSpeed = 0.04f;
    Ref<GameObject> continueButton;
    UiEvent<> onDialogEnd;
    bool automaticScrolling = false;
    Ref<Animator> anim;
    int index = 0;
    bool canUpdate = false;
    bool canBreak = false;

    void NextSentence(int increment);
    void SetSentences(std::vector<std::string> list) { sentences = std::move(list); }
    void BreakIt() { canBreak = true; }
    void Desactive();

    std::string Inspect() const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    const std::string* Sentence() const;
    Routine Type();
    Routine ScrollLater();
    RoutineHandle typing_, scrolling_;
};

}  // namespace paso::game
