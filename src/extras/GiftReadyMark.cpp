/*
 * Shows or hides a mark by asking DailyReward::ReadyOn at a fixed interval, starting with the
 * first Update.
 */
#include "extras/GiftReadyMark.h"

#include "extras/DailyReward.h"
#include "extras/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Time.h"

namespace paso::game {

void GiftReadyMark::Update() {
    // Unscaled time keeps the checks going while the game's time scale is zero.
    untilCheck_ -= time().unscaledDeltaTime();
    if (untilCheck_ > 0.0f) return;
    untilCheck_ = kRecheckSeconds;
    const TimeManager* clock = TimeManager::sharedInstance();
    // Without a clock the date is empty, so only a reward never claimed shows the mark.
    if (GameObject* shown = mark.Get())
        shown->SetActive(DailyReward::ReadyOn(clock ? clock->GetCurrentDateNow() : std::string()));
}

std::string GiftReadyMark::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("shown");
    w.Bool(mark && mark->activeSelf());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
