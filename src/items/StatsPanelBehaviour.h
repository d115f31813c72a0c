#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class AvatarCanvasController;

// The avatar editor's energy panel, as far as the item list uses it: a used potion's healing goes
// to the avatar's energy.
class StatsPanelBehaviour : public Component {
public:
    // `healingValue` in energy slots (0.5 is half a slot).
    void RecoverHealth(float healingValue);

    Ref<AvatarCanvasController> avatarCanvasController;
};

}  // namespace paso::game
