#pragma once

#include <cstdint>

#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace paso::game {

// One night of sleep as the band reports it; all zero until the band fills it.
struct SleepData {
    double sleepDuration = 0.0;
    double deepSleep = 0.0;
    double lightSleep = 0.0;
    std::int32_t interruptions = 0;
    // Held in memory only: the JSON form leaves date-times out.
    paso::DateTime bedTime;
    paso::DateTime wakeUpTime;
    // The night's score out of 5.
    double sleepRating = 0.0;

    PASO_JSON_FIELDS(sleepDuration, deepSleep, lightSleep, interruptions, bedTime, wakeUpTime, sleepRating)
};

}  // namespace paso::game
