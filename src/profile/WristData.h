#pragma once

#include <cstdint>

#include "platform/JsonRecord.h"
#include "profile/SleepData.h"

namespace paso::game {

// One day of band activity with the night before it.
struct WristData {
    // Ten million, not 0, marks a record the band has not filled yet.
    std::int32_t steps = 10000000;
    double distance = 0.0;
    double calories = 0.0;
    SleepData sleepData;

    PASO_JSON_FIELDS(steps, distance, calories, sleepData)
};

}  // namespace paso::game
