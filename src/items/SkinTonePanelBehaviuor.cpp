#include "items/SkinTonePanelBehaviuor.h"

#include "platform/GameObject.h"

namespace paso::game {

void SkinTonePanelBehaviuor::EnableSkinTonesPanel() { gameObject().SetActive(true); }

void SkinTonePanelBehaviuor::DisableSkinTonesPanel() { gameObject().SetActive(false); }

}  // namespace paso::game
