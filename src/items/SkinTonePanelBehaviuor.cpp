/*
 * Keeps one skin tone selected and its button framed. SetSkinToneID takes a tone from outside and
 * only redraws the frames, while SelectItem, called by a tapped button, also passes the tone on to
 * the avatar editor.
 */
#include "items/SkinTonePanelBehaviuor.h"

#include "items/AvatarCanvasController.h"
#include "items/SkinToneBehaviour.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"

namespace paso::game {

void SkinTonePanelBehaviuor::SetSkinToneID(int id) {
    skinToneID = id;
    SelectDefaultSkinTone();
}

void SkinTonePanelBehaviuor::SelectDefaultSkinTone() {
    // Visits every button, so frames left from an earlier selection are cleared too.
    for (SkinToneBehaviour* tone : gameObject().GetComponentsInChildren<SkinToneBehaviour>(true)) {
        if (tone->GetToneID() == skinToneID) {
            selectedSkinTone = tone;
            tone->EnableBorder();
        } else {
            tone->DisableBorder();
        }
    }
}

void SkinTonePanelBehaviuor::SelectItem(SkinToneBehaviour& tone) {
    tone.EnableBorder();
    // A second tap on the framed tone keeps its frame.
    SkinToneBehaviour* previous = selectedSkinTone.Get();
    // The earlier button must be read before selectedSkinTone is overwritten below, or its frame
    // would stay on.
    if (previous && previous != &tone) previous->DisableBorder();
    selectedSkinTone = tone;
    skinToneID = tone.GetToneID();
    if (AvatarCanvasController* editor = avatarCanvasController.Get())
        editor->UpdateAvatarSkinTone(skinToneID);
}

void SkinTonePanelBehaviuor::EnableSkinTonesPanel() { gameObject().SetActive(true); }

void SkinTonePanelBehaviuor::DisableSkinTonesPanel() { gameObject().SetActive(false); }

std::string SkinTonePanelBehaviuor::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("skinToneID");
    w.Int(skinToneID);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
