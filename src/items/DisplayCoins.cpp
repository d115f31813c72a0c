/*
 * Polls the profile's coin balance and remembers the last value seen, so the label's text is
 * rebuilt only in frames where the number differs.
 */
#include "items/DisplayCoins.h"

#include <string>

#include "platform/Engine.h"

namespace paso::game {

void DisplayCoins::Start() {
    playerData = engine().FindObjectOfType<PlayerDataController>(true);
    text = GetComponent<Text>();
    if (playerData) coinsQty = playerData->GetUserCoins();
}

void DisplayCoins::LateUpdate() {
    if (!playerData) return;
    const int now = playerData->GetUserCoins();
    if (now == coinsQty) return;
    coinsQty = now;
    if (text) text->text = std::to_string(now);
}

}  // namespace paso::game
