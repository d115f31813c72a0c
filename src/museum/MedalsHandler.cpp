/*
 * Keeps two flags on every medal record, claimed and condition met, worked out from the player's
 * profile. InitElements loads and sorts the list once and has FilterMedals reset both flags from
 * the claimed ids; CheckCondition then raises the met flag through Meets and moves the profile's
 * collected-medals counter. AnyReadyToClaim reads the same flags and counters without changing
 * them. The flags hold for the profile whose email FilterMedals stored last, so both compare
 * emails before relying on them.
 */
#include "museum/MedalsHandler.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

void MedalsHandler::Awake() { InitElements(); }

void MedalsHandler::InitElements() {
    // CheckCondition calls this too, so it may run before or after Awake. The flag goes up before
    // the load, so a failed load is not tried again.
    if (initialised_) return;
    initialised_ = true;
    playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    if (medals.empty()) {
        std::string error;
        medals = ScriptableMedal::LoadCatalogue(kCatalogue, error);
        if (!error.empty()) paso::Log::Error("the medal catalogue could not be loaded: " + error);
    }
    ShortMedals();
    FilterMedals();
}

void MedalsHandler::ShortMedals() {
    // Stable, so medals that compare equal keep the order they came in.
    std::stable_sort(medals.begin(), medals.end(),
                     [](const ScriptableMedal& a, const ScriptableMedal& b) { return a.CompareTo(b) < 0; });
}

void MedalsHandler::FilterMedals() {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    profileEmail_ = profile->GetUserEmail();
    const auto& claimed = profile->GetMedals();
    for (auto& medal : medals) {
        const bool isClaimed = std::find(claimed.begin(), claimed.end(), medal.MedalID()) != claimed.end();
        medal.ClaimedStatus(isClaimed);
        // A claimed medal counts as met, so CheckCondition skips it but includes it in its
        // starting count. An unclaimed one goes back to unmet until its counter is checked again.
        medal.MeetsCondition(isClaimed);
    }
}

bool MedalsHandler::Meets(const ScriptableMedal& medal, const PlayerDataController& profile) {
    const std::int64_t target = medal.ConditionValue();
    const std::string& key = medal.ConditionType();
    if (key == "Steps") return profile.GetMedalConditionSteps() >= target;
    // The one type not measured against ConditionValue: the medal carries a separate sleep
    // threshold.
    if (key == "SleepRating") return profile.GetMedalConditionSleepRaiting() >= medal.SleepCondition();
    if (key == "AvatarRank") return profile.GetAvatarRankIndex() >= target;
    if (key == "LevelsPlayed") return profile.GetMedalConditionLevelsPlayed() >= target;
    if (key == "BeatedEnemies") return profile.GetMedalConditionBeatedEnemies() >= target;
    if (key == "BeatedRodiri") return profile.GetMedalConditionBeatedRodiri() >= target;
    if (key == "BeatedZorariz") return profile.GetMedalConditionBeatedZorariz() >= target;
    if (key == "BeatedVivired") return profile.GetMedalConditionBeatedVivired() >= target;
    if (key == "CollectedMedals") return profile.GetMedalConditionCollectedMedals() >= target;
    if (key == "CollectedCoins") return profile.GetUserCoins() >= target;
    return false;
}

bool MedalsHandler::AnyReadyToClaim() const {
    const PlayerDataController* profile = playerDataController.Get();
    if (!profile) return false;
    const auto& claimed = profile->GetMedals();
    const bool sameProfile = profile->GetUserEmail() == profileEmail_;
    return std::any_of(medals.begin(), medals.end(), [&](const ScriptableMedal& m) {
        if (std::find(claimed.begin(), claimed.end(), m.MedalID()) != claimed.end()) return false;
        // A medal flagged earlier stays ready even if its counter has since dropped below the
        // target. When the flags belong to another profile, the live counters alone decide.
        return (sameProfile && m.MeetsCondition()) || Meets(m, *profile);
    });
}

void MedalsHandler::CheckCondition() {
    InitElements();
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    if (profile->GetUserEmail() != profileEmail_) FilterMedals();
    // The collected-medals counter follows the number of medals met. Met but unclaimed medals are met
    // again after every start; counting only past the number already counted keeps restarts from
    // raising it again for the same medals.
    int met = static_cast<int>(std::count_if(medals.begin(), medals.end(),
                                             [](const ScriptableMedal& m) { return m.MeetsCondition(); }));
    for (auto& medal : medals) {
        if (medal.MeetsCondition()) continue;
        if (!Meets(medal, *profile)) continue;
        medal.MeetsCondition(true);
        ++met;
        // With the counter at 3 and two medals already met, the first new one makes met 3 and
        // changes nothing; the second makes it 4 and raises the counter.
        if (met > profile->GetMedalConditionCollectedMedals()) profile->UpdateMedalConditionCollectedMedals();
    }
}

std::string MedalsHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("medals");
    w.BeginArray();
    for (const auto& m : medals) {
        w.BeginObject();
        w.Key("medalID");
        w.Int(m.MedalID());
        w.Key("meetsCondition");
        w.Bool(m.MeetsCondition());
        w.Key("claimedStatus");
        w.Bool(m.ClaimedStatus());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
