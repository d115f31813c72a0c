// The conversion of the uploaded day into the avatar's experience, energy and rank.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/CalendarClock.h"
#include "platform/Log.h"
#include "profile/AvatarProgressionHandler.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "profile/ProgressHistory.h"
#include "profile/ProgressRules.h"

namespace paso::game {

namespace {

// What a day record that the band has not filled carries as its step count.
constexpr std::int32_t kUnfilledSteps = WristData{}.steps;
constexpr float kBestSleepRating = ProgressRules::kBestSleepRating;

// An unfilled record or a negative count is no activity, not ten million steps or lost experience.
float CountedSteps(std::int32_t steps) {
    return steps < 0 || steps >= kUnfilledSteps ? 0.0f : static_cast<float>(steps);
}

// The score is out of 5; a score outside that range (or NaN) would take experience away or inflate it.
float CountedSleepRating(double rating) {
    if (!(rating > 0.0)) return 0.0f;
    return std::min(static_cast<float>(rating), kBestSleepRating);
}

}  // namespace

void PlayerDataController::CalculateAvatarValues() {
    // A day handed over with GetWristData is converted now; a day already converted by ConvertDay is
    // only shown.
    const bool holdsDay = wristData.steps != kUnfilledSteps || wirstFirstTime;
    if (holdsDay || !shownProgress_) {
        const WristData day = std::exchange(wristData, WristData{});
        const bool firstTime = std::exchange(wirstFirstTime, false);
        if (!ConvertDay(day, firstTime)) return;
    }
    AvatarProgressionHandler* display = avatarProgressionHandler.Get();
    if (!display || !shownProgress_) return;
    const ShownProgress shown = *std::exchange(shownProgress_, std::nullopt);
    display->ShownRank(shown.rank);
    display->Exp(shown.exp);
    display->NewExp(shown.newExp);
    display->RemainingExp(shown.remainingExp);
    display->Energy(shown.energy);
    display->NewEnergy(shown.newEnergy);
    display->CalculateExpValues();
}

bool PlayerDataController::ConvertDay(const WristData& day, bool isFirstTime) {
    ApplyRankRow();
    if (!playerRanks || !playerRanks->currentRank) {
        Log::Error("PlayerDataController: no rank row for the rank key " +
                   std::to_string(playerData->avatar.rank) + "; the day is kept and not converted");
        return false;
    }
    const int rankKey = playerData->avatar.rank;
    const std::optional<PlayerRanks::RankProperties> next = playerRanks->nextRank;

    // Single precision throughout, in the order written, so every device gets the same numbers.
    const float R = static_cast<float>(rankKey);
    const float S = static_cast<float>(playerRanks->currentRank->slots);
    const float X = static_cast<float>(playerRanks->currentRank->exp);
    const float T = static_cast<float>(playerData->totalExp);
    // Read through the accessor: a value stored above the slots (the uncapped sum of an earlier day)
    // would otherwise start the picture past a full bar.
    const float E = GetAvatarCurrentEnergy();
    const float steps = CountedSteps(day.steps);

    float expGain = 0.0f;
    float energyGain = 0.0f;
    const float r = isFirstTime ? CountedSleepRating(day.sleepData.sleepRating) : 0.0f;
    if (isFirstTime) {
        energyGain = ProgressRules::SleepEnergy(S, r);
        expGain = ProgressRules::SleepExp(R, r);
    }
    expGain += ProgressRules::StepsExp(R, steps);
    energyGain += ProgressRules::StepsEnergy(S, steps);

    const float reached = T + expGain;
    float newExp = reached;
    float remaining = 0.0f;
    if (reached > X) {
        newExp = X;
        // "S" has no next rank: the experience stops at its top.
        if (next) remaining = reached - X;
        // Nor does the remainder carried into "S" pass the top of "S".
        if (next && !playerRanks->ranks.contains(rankKey + 2))
            remaining = std::min(remaining, float(next->exp));
    }
    const float newEnergy = E + energyGain < S ? E + energyGain : S;
    const bool rankUp = remaining > 0.0f;

    // Every later read of the energy caps it to the slots of the rank the avatar then holds.
    playerData->avatar.currentEnergy = E + energyGain;
    playerData->totalExp = static_cast<std::int32_t>(rankUp ? remaining : newExp);
    // The rank is raised together with the remainder, so leaving the screen before the bar fills
    // keeps it; the display still starts from the old rank's picture.
    if (rankUp) {
        UpdateAvatarRankIndex(rankKey + 1);
    } else {
        SavePlayerData();
    }
    // What the day gave, for the parent's area: the energy as far as the slots took it.
    ProgressHistory::Record(paso::CalendarClock::Today(), steps, isFirstTime, r, expGain, newEnergy - E,
                            playerData->avatar.rank,
                            playerRanks->currentRank ? playerRanks->currentRank->rank : "");
    shownProgress_ = ShownProgress{rankKey,
                                   static_cast<std::int32_t>(T),
                                   static_cast<std::int32_t>(newExp),
                                   static_cast<std::int32_t>(remaining),
                                   E,
                                   newEnergy};
    StartRoutine(SendPlayerDataToServer());
    return true;
}

}  // namespace paso::game
