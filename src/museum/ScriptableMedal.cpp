/*
 * Loads the medal list from a JSON asset and checks it before the game uses it. LoadCatalogue
 * reads the text, parses it into a private wrapper record and tests the medals in file order. The
 * first problem ends the load with an empty list and a message in the error argument, so a caller
 * never gets part of a catalogue.
 */
#include "museum/ScriptableMedal.h"

#include <algorithm>
#include <set>

#include "platform/Files.h"
#include "platform/Json.h"

namespace paso::game {

namespace {

struct MedalCatalogue {
    std::vector<ScriptableMedal> medals;
    PASO_JSON_FIELDS(medals)
};

}  // namespace

// Compares instead of subtracting, as the difference of two 32-bit ids can overflow.
int ScriptableMedal::CompareTo(const ScriptableMedal& other) const {
    return medalID < other.medalID ? -1 : (medalID > other.medalID ? 1 : 0);
}

const std::vector<std::string>& ScriptableMedal::ConditionKeys() {
    static const std::vector<std::string> keys{
        "Steps",        "SleepRating",   "AvatarRank",    "LevelsPlayed",    "BeatedEnemies",
        "BeatedRodiri", "BeatedZorariz", "BeatedVivired", "CollectedMedals", "CollectedCoins"};
    return keys;
}

std::vector<ScriptableMedal> ScriptableMedal::LoadCatalogue(const std::string& assetPath,
                                                            std::string& error) {
    const auto path = paso::Files::AssetsFolder() / assetPath;
    const auto text = paso::Files::ReadAll(path);
    if (!text) {
        error = assetPath + ": cannot be read";
        return {};
    }
    MedalCatalogue catalogue;
    const auto read = paso::Json::Read(*text, catalogue);
    if (!read.ok) {
        error = assetPath + ": " + read.error;
        return {};
    }
    // A read can succeed and still carry warnings; one is enough to refuse the file, and the first
    // is the one reported.
    if (!read.warnings.empty()) {
        error = assetPath + ": " + read.warnings.front() + " has the wrong type";
        return {};
    }
    std::set<std::int32_t> ids;
    const auto& keys = ConditionKeys();
    for (std::size_t i = 0; i < catalogue.medals.size(); ++i) {
        const ScriptableMedal& m = catalogue.medals[i];
        const std::string where = assetPath + ": medals[" + std::to_string(i) + "].";
        // insert gives false for an id already in the set: ids 1, 2, 1 fail at medals[2].
        if (!ids.insert(m.medalID).second)
            error = where + "medalID " + std::to_string(m.medalID) + " is repeated";
        else if (std::find(keys.begin(), keys.end(), m.conditionType) == keys.end())
            error = where + "conditionType \"" + m.conditionType + "\" is not a condition key";
        else if (m.rewardType != "Coins" && m.rewardType != "Gems")
            error = where + "rewardType must be \"Coins\" or \"Gems\"";
        else if (m.rewardQuantity < 0 || m.conditionQuantity < 0 || m.sleepCondition < 0)
            error = where + "amounts cannot be negative";
        else if (m.title.empty())
            error = where + "title is empty";
        else if (!paso::Files::Exists(paso::Files::AssetsFolder() / m.iconSprite))
            error = where + "iconSprite " + m.iconSprite + " does not exist";
        else if (!paso::Files::Exists(paso::Files::AssetsFolder() / m.rewardSprite))
            error = where + "rewardSprite " + m.rewardSprite + " does not exist";
        // error is not cleared on entry, so it must arrive empty: old text would end the load at
        // the first medal.
        if (!error.empty()) return {};
    }
    // A member of a local is not moved implicitly; without std::move the list would be copied.
    return std::move(catalogue.medals);
}

}  // namespace paso::game
