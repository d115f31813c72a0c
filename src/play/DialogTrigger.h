#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class DialogPanel;

// A place in the level where a hint pops up: the avatar running through it shows the dialog panel
// (once), and the panel hides itself when its last sentence has been read.
class DialogTrigger : public Component {
public:
    Ref<DialogPanel> dialog;

    void OnTriggerEnter2D(Collider2D& other) override;

private:
    bool shown_ = false;
};

}  // namespace paso::game
