/*
 * Passes a tap on a tone button to its panel, which moves the selection frame and updates the
 * avatar; the button itself only shows or hides its frame.
 */
#include "items/SkinToneBehaviour.h"

#include "items/SkinTonePanelBehaviuor.h"
#include "platform/JsonWriter.h"

namespace paso::game {

void SkinToneBehaviour::EnableBorder() {
    if (GameObject* b = boarder.Get()) b->SetActive(true);
}

void SkinToneBehaviour::DisableBorder() {
    if (GameObject* b = boarder.Get()) b->SetActive(false);
}

void SkinToneBehaviour::OnPointerClick(const PointerEventData&) {
    if (SkinTonePanelBehaviuor* panel = skinTonePanelBehaviuor.Get()) panel->SelectItem(*this);
}

std::string SkinToneBehaviour::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("toneID");
    w.Int(toneID);
    w.Key("selected");
    // The frame's own active flag serves as the selected state.
    w.Bool(boarder && boarder->activeSelf());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
