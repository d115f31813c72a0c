#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Image;
}

namespace paso::game {

// The right/wrong mark beside an input field, with the explanation shown while the text is wrong.
class HintHandler : public paso::Component {
public:
    void RefreshStatus(bool isCorrect);
    // Shows the mark (and the object it sits on) with the words that say what is wrong; a mark that
    // turns red always says why.
    void ShowReason(bool isCorrect, const std::string& reason);

    // The words the explanation shows now.
    std::string MessageText() const;

    std::string Inspect() const override;

    // Set when the screen is built.
    paso::Ref<paso::GameObject> message;
    paso::Ref<paso::Image> status;
    paso::Sprite correct;
    paso::Sprite wrong;
};

}  // namespace paso::game
