/*
 * Drives one museum tab through its animator's "Active" flag. A tap that passes the checks in
 * OnPointerClick reaches OnPress, which marks the tab active on the canvas and blocks further tab
 * changes; FixedUpdate lifts the block once an open animation state is reached.
 */
#include "museum/MuseumTagsHandler.h"

#include "museum/MuseumCanvasController.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Animator.h"

namespace paso::game {

void MuseumTagsHandler::Start() {
    if (!animator) animator = GetComponent<paso::Animator>();
    if (tagName == kMedals) {
        // The medals tab opens with a different state, and FixedUpdate must wait for that name. It
        // is made active directly, without raising the block as OnPress does.
        openAnimation = "MuseumTagOpen";
        IsActive(true);
        if (canvas) canvas->ActiveTag(*this);
    }
}

bool MuseumTagsHandler::IsActive() const { return animator && animator->GetBool("Active"); }

void MuseumTagsHandler::IsActive(bool value) {
    if (animator) animator->SetBool("Active", value);
}

void MuseumTagsHandler::OnPointerClick(const paso::PointerEventData&) {
    // A tap on the tab already open is dropped too, so it cannot raise the block again.
    if (!canvas || canvas->IsChangingPanel() || IsActive()) return;
    OnPress();
}

void MuseumTagsHandler::OnPress() {
    IsActive(true);
    if (!canvas) return;
    canvas->ActiveTag(*this);
    canvas->IsChangingPanel(true);
}

void MuseumTagsHandler::FixedUpdate() {
    if (animator && canvas && canvas->IsChangingPanel() && animator->IsInState(openAnimation)) {
        canvas->IsChangingPanel(false);
    }
}

std::string MuseumTagsHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("tagName");
    w.String(tagName);
    w.Key("active");
    w.Bool(IsActive());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
