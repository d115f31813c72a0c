#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class AvatarCanvasController;
class SkinToneBehaviour;

// The panel of skin tones beside the avatar editor's hair list (the list shows it only while the
// hair list is open): the avatar's tone is the framed button, and a tap on another tone puts it on
// the avatar. "Behaviuor": spelled so on purpose (docs/architecture.md, glossary).
class SkinTonePanelBehaviuor : public Component {
public:
    // Stores the tone and frames its button.
    void SetSkinToneID(int id);
    void SelectDefaultSkinTone();
    // A tap on a tone button: it is framed, the one framed before is not, and the avatar takes it.
    void SelectItem(SkinToneBehaviour& tone);
    void EnableSkinTonesPanel();
    void DisableSkinTonesPanel();

    std::string Inspect() const override;

    Ref<AvatarCanvasController> avatarCanvasController;
    Ref<SkinToneBehaviour> selectedSkinTone;
    int skinToneID = 0;
};

}  // namespace paso::game
