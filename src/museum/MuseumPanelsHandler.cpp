/*
 * Keeps a panel's "isActive" animator flag in step with the canvas's active tab. The tab never
 * calls the panel: FixedUpdate compares the tab's name with panelName, so the two strings must
 * match exactly.
 */
#include "museum/MuseumPanelsHandler.h"

#include "museum/MuseumCanvasController.h"
#include "museum/MuseumTagsHandler.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Animator.h"

namespace paso::game {

void MuseumPanelsHandler::Start() {
    if (!animator) animator = GetComponent<paso::Animator>();
    if (!canvas) canvas = engine().FindObjectOfType<MuseumCanvasController>(true);
    // The medals panel starts open to agree with the tab that makes itself active at start; the
    // others start closed.
    IsActive(panelName == MuseumTagsHandler::kMedals);
}

bool MuseumPanelsHandler::IsActive() const { return animator && animator->GetBool("isActive"); }

void MuseumPanelsHandler::IsActive(bool value) {
    if (animator) animator->SetBool("isActive", value);
}

void MuseumPanelsHandler::FixedUpdate() {
    const MuseumTagsHandler* tag = canvas ? canvas->ActiveTag() : nullptr;
    if (!tag) return;
    const bool mine = tag->Name() == panelName;
    // The animator is written on a change only, and its flag is the only record of the panel's
    // state.
    if (mine && !IsActive()) IsActive(true);
    if (!mine && IsActive()) IsActive(false);
}

std::string MuseumPanelsHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("panelName");
    w.String(panelName);
    w.Key("active");
    w.Bool(IsActive());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
