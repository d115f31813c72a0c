/*
 * Writes the label only on frames where the coins have changed.
 */
#include "play/CoinCounterLabel.h"

#include <string>

#include "platform/Engine.h"
#include "platform/ui/Text.h"

namespace paso::game {

void CoinCounterLabel::Start() { playerData = engine().FindObjectOfType<PlayerDataController>(); }

void CoinCounterLabel::LateUpdate() {
    if (!label || !playerData) return;
    const int coins = playerData->GetUserCoins();
    // shown_ starts at -1, so a balance of 0 is written too.
    if (coins == shown_) return;
    shown_ = coins;
    label->text = std::to_string(coins);
}

}  // namespace paso::game
