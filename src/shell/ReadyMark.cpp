/*
 * Asks isReady at intervals and switches the mark to match. The countdown uses unscaled time, so
 * it keeps running when the game's time scale is zero.
 */
#include "shell/ReadyMark.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Time.h"

namespace paso::game {

void ReadyMark::Update() {
    untilCheck_ -= time().unscaledDeltaTime();
    if (untilCheck_ > 0.0f) return;
    untilCheck_ = kRecheckSeconds;
    // Without an isReady function the mark is hidden.
    if (GameObject* shown = mark.Get()) shown->SetActive(isReady && isReady(engine()));
}

std::string ReadyMark::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("shown");
    w.Bool(mark && mark->activeSelf());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
