#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace paso::game {

class SkinTonePanelBehaviuor;

// One skin-tone button of the tone panel; a tap makes its tone the avatar's.
class SkinToneBehaviour : public Component, public PointerClickHandler {
public:
    int GetToneID() const { return toneID; }
    void EnableBorder();
    void DisableBorder();

    void OnPointerClick(const PointerEventData& event) override;

    std::string Inspect() const override;

    Ref<SkinTonePanelBehaviuor> skinTonePanelBehaviuor;
    // "boarder": the selection frame, named as the tone panel's scene names it.
    Ref<GameObject> boarder;
    // The tone frame of the avatar's parts this button picks.
    int toneID = 0;
};

}  // namespace paso::game
