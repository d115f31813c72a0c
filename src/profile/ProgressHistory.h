#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace paso::game {

// What each calendar day gave the avatar, kept in "ProgressHistory.json" in the data folder for the
// parent's area: the steps and the night converted that day, the experience and energy they gave,
// and the rank at the end of the day. The last 60 days are kept.
class ProgressHistory {
public:
    static constexpr const char* kFileName = "ProgressHistory.json";
    static constexpr std::size_t kDaysKept = 60;

    struct Day {
        std::string day;  // YYYY-MM-DD, the phone's calendar day of the conversion
        std::int64_t steps = 0;
        bool sleepPaid = false;
        double sleepRating = 0.0;
        double exp = 0.0;
        double energy = 0.0;
        std::int32_t rank = 0;
        std::string rankLetter;
        PASO_JSON_FIELDS(day, steps, sleepPaid, sleepRating, exp, energy, rank, rankLetter)
    };

    // Adds one conversion to its day (a later conversion of the same day adds to it).
    static void Record(const std::string& day, float steps, bool sleepPaid, float sleepRating, float exp,
                       float energy, std::int32_t rank, const std::string& rankLetter);
    // Oldest first; empty when there is no readable file.
    static std::vector<Day> Load();
    static void Remove();
};

}  // namespace paso::game
