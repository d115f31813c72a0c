#pragma once

#include <cstdint>
#include <string>

#include "platform/JsonRecord.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// The counters that medals test.
struct PlayerDataController::MedalConditions {
    // Running total of uploaded steps; passes 2^32 within a few years of walking.
    std::int64_t steps = 0;
    double sleepRating = 0.0;
    std::string avatarRank;
    std::int64_t levelsPlayed = 0;
    // "beated" in these keys and their accessors: spelled so on purpose (docs/architecture.md, glossary).
    std::int64_t beatedEnemies = 0;
    std::int32_t beatedRodiri = 0;
    std::int32_t beatedZorariz = 0;
    std::int32_t beatedVivired = 0;
    std::int32_t collectedMedals = 0;

    PASO_JSON_FIELDS(steps, sleepRating, avatarRank, levelsPlayed, beatedEnemies, beatedRodiri, beatedZorariz,
                     beatedVivired, collectedMedals)
};

}  // namespace paso::game
