#include "shell/SpokenText.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/VoicePrompts.h"

namespace paso::game {

void SpokenText::Awake() {
    if (!label) label = GetComponent<paso::Text>();
}

void SpokenText::OnEnable() {
    said_.clear();
    Speak();
}

void SpokenText::LateUpdate() { Speak(); }

void SpokenText::Speak() {
    const paso::Text* text = label.Get();
    if (!text || text->text == said_) return;
    said_ = text->text;
    // A label emptied is not spoken; its next text is.
    if (!said_.empty()) VoicePrompts::SayIn(engine(), said_, cue);
}

}  // namespace paso::game
