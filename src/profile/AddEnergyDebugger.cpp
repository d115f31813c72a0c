/*
 * Counts pointer entries from 0 to 4; the entry that finds 4 restarts the count, hands the refill
 * to the profile and saves, so the cycle repeats.
 */
#include "profile/AddEnergyDebugger.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

void AddEnergyDebugger::Awake() { playerDataController = engine().FindObjectOfType<PlayerDataController>(); }

void AddEnergyDebugger::OnPointerEnter(const paso::PointerEventData&) {
    if (counter < kEntriesBeforeRefill) {
        ++counter;
        return;
    }
    counter = 0;
    paso::Log::Info("ENERGY ADDED");
    // The count has already restarted by now, even with no profile found.
    if (!playerDataController) return;
    playerDataController->UpdateAvatarCurrentEnergy(kRefill);
    playerDataController->SavePlayerData();
}

std::string AddEnergyDebugger::Inspect() const { return "{\"counter\":" + std::to_string(counter) + "}"; }

}  // namespace paso::game
