#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "platform/ui/Sprite.h"

namespace paso::game {

// One medal as authored in "data/medals.json": a condition on one of the profile's counters and a
// reward. The two flags are set while the game runs and never written; only the claimed ids persist,
// in the profile.
class ScriptableMedal {
public:
    std::int32_t medalID = 0;
    std::string title;
    std::string rewardType;  // "Coins" or "Gems"
    std::int32_t rewardQuantity = 0;
    std::string rank;  // shown instead of a number on "AvatarRank" medals
    bool claimedStatus = false;
    std::string iconSprite;  // picture paths in the assets folder
    std::string rewardSprite;
    bool meetsCondition = false;
    std::string conditionType;
    std::int32_t conditionQuantity = 0;
    double sleepCondition = 0.0;
    PASO_JSON_FIELDS(medalID, title, rewardType, rewardQuantity, rank, iconSprite, rewardSprite,
                     conditionType, conditionQuantity, sleepCondition)

    std::int32_t MedalID() const { return medalID; }
    const std::string& Title() const { return title; }
    const std::string& RewardType() const { return rewardType; }
    std::int32_t RewardQuantity() const { return rewardQuantity; }
    const std::string& Rank() const { return rank; }
    bool ClaimedStatus() const { return claimedStatus; }
    void ClaimedStatus(bool value) { claimedStatus = value; }
    paso::Sprite IconSprite() const { return paso::Sprite{iconSprite}; }
    paso::Sprite RewardSprite() const { return paso::Sprite{rewardSprite}; }
    bool MeetsCondition() const { return meetsCondition; }
    void MeetsCondition(bool value) { meetsCondition = value; }
    const std::string& ConditionType() const { return conditionType; }
    std::int32_t ConditionValue() const { return conditionQuantity; }
    double SleepCondition() const { return sleepCondition; }
    // Orders by id, ascending.
    int CompareTo(const ScriptableMedal& other) const;

    // The condition keys a medal may name; any other key is never met.
    static const std::vector<std::string>& ConditionKeys();

    // Reads the medal list of a catalogue file: {"medals": [...]}. Empty with `error` naming the
    // file and the bad field when the file is missing, invalid, or a medal is inconsistent
    // (a duplicate id, an unknown condition key or reward type, a negative amount, a missing picture).
    static std::vector<ScriptableMedal> LoadCatalogue(const std::string& assetPath, std::string& error);
};

}  // namespace paso::game
