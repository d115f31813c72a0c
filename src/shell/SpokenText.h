#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/VoiceChannel.h"

namespace paso {
class Text;
}

namespace paso::game {

// Marks a label that is spoken when it shows and whenever its text changes while shown: a screen's
// title or instruction, a pop-up's title, a warning, an error message. Labels that are only read
// (captions of buttons and rows) are left unmarked; buttons speak when they take the focus.
class SpokenText : public paso::Component {
public:
    // The label; the Text of the same object when not set.
    paso::Ref<paso::Text> label;
    // Queue for a label that follows another prompt (a quiz's answers after its question).
    paso::VoiceChannel::Cue cue = paso::VoiceChannel::Cue::CutOff;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Speak();

    std::string said_;
};

}  // namespace paso::game
