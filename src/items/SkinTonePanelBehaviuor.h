#pragma once

#include "platform/Component.h"

namespace paso::game {

// The panel of skin tones beside the avatar editor's hair list; the list shows it only while the
// hair list is open.
class SkinTonePanelBehaviuor : public Component {
public:
    void EnableSkinTonesPanel();
    void DisableSkinTonesPanel();
};

}  // namespace paso::game
