#pragma once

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

    // Set when the screen is built.
    paso::Ref<paso::GameObject> message;
    paso::Ref<paso::Image> status;
    paso::Sprite correct;
    paso::Sprite wrong;
};

}  // namespace paso::game
