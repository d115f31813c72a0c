/*
 * Polls the profile's gem balance against the last value seen, so a frame without a change returns
 * before it builds any text.
 */
#include "items/DisplayGems.h"

#include <string>

#include "platform/Engine.h"

namespace paso::game {

void DisplayGems::Start() {
    playerData = engine().FindObjectOfType<PlayerDataController>(true);
    text = GetComponent<Text>();
    if (playerData) gemsQty = playerData->GetUserGems();
}

void DisplayGems::LateUpdate() {
    if (!playerData) return;
    const int now = playerData->GetUserGems();
    if (now == gemsQty) return;
    gemsQty = now;
    if (text) text->text = std::to_string(now);
}

}  // namespace paso::game
