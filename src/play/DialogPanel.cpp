#include "play/DialogPanel.h"

#include "platform/Engine.h"
#include "platform/Wait.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "shell/VoicePrompts.h"

namespace paso::game {

void DialogPanel::Awake() { anim = GetComponent<Animator>(); }

void DialogPanel::Start() {
    canUpdate = true;
    typing_ = StartRoutine(Type());
}

const std::string* DialogPanel::Sentence() const {
    if (index < 0 || index >= static_cast<int>(sentences.size())) return nullptr;
    return &sentences[static_cast<std::size_t>(index)];
}

Routine DialogPanel::Type() {
    const std::string* sentence = Sentence();
    if (!sentence || !textDisplay) co_return;
    // The whole line is said as it starts to type, not letter by letter, after the line before it:
    // a line is typed faster than it is spoken, and each must be heard to its end.
    VoicePrompts::SayIn(engine(), *sentence, VoiceChannel::Cue::Queue);
    // Letters, not bytes: "¡" and "ñ" are two bytes each.
    const std::vector<char32_t> letters = Utf8::Decode(*sentence);
    for (char32_t letter : letters) {
        if (!textDisplay) co_return;
        Utf8::Append(textDisplay->text, letter);
        co_await WaitSeconds{typingSpeed};
    }
}

void DialogPanel::Update() {
    const std::string* sentence = Sentence();
    if (!sentence || !textDisplay || textDisplay->text != *sentence || !canUpdate) return;
    canUpdate = false;
    if (continueButton) {
        continueButton->SetActive(true);
    } else if (automaticScrolling) {
        scrolling_ = StartRoutine(ScrollLater());
    } else if (canBreak) {
        onDialogEnd.Invoke();
    }
}

Routine DialogPanel::ScrollLater() {
    co_await WaitSeconds{1.0f};
    // Running now: NextSentence must not stop this routine from inside itself.
    scrolling_ = {};
    NextSentence(1);
}

void DialogPanel::NextSentence(int increment) {
    if (continueButton) continueButton->SetActive(false);
    if (index < static_cast<int>(sentences.size()) - 1) {
        index += increment;
        if (textDisplay) textDisplay->text.clear();
        StopRoutine(typing_);
        StopRoutine(scrolling_);
        typing_ = StartRoutine(Type());
    } else {
        if (textDisplay) textDisplay->text.clear();
        if (anim) anim->SetTrigger("Hide");
        onDialogEnd.Invoke();
    }
    canUpdate = true;
}

void DialogPanel::Desactive() { gameObject().SetActive(false); }

std::string DialogPanel::Inspect() const {
    return "{\"index\":" + std::to_string(index) + ",\"canUpdate\":" + (canUpdate ? "true" : "false") +
           ",\"canBreak\":" + (canBreak ? "true" : "false") + "}";
}

}  // namespace paso::game
