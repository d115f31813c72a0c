#include "museum/MedalReadyMark.h"

#include "museum/MedalsHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Time.h"

namespace paso::game {

// The first look waits for the first frame: the profile is read in the Start of its own object.
void MedalReadyMark::Start() { medals_ = engine().FindObjectOfType<MedalsHandler>(true); }

void MedalReadyMark::Update() {
    untilCheck_ -= time().unscaledDeltaTime();
    if (untilCheck_ <= 0.0f) Refresh();
}

void MedalReadyMark::Refresh() {
    untilCheck_ = kRecheckSeconds;
    const MedalsHandler* medals = medals_.Get();
    if (GameObject* shown = mark.Get()) shown->SetActive(medals && medals->AnyReadyToClaim());
}

std::string MedalReadyMark::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("shown");
    w.Bool(mark && mark->activeSelf());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
