#pragma once

#include <string>

namespace paso::game {

// The rules that turn a day's activity into progress, in the single precision and the order the
// conversion uses, so the conversion and the words a parent reads come from the same code.
// R is the rank key, S the rank's energy slots, r the night's sleep rating out of 5.
class ProgressRules {
public:
    static constexpr float kBestSleepRating = 5.0f;

    // Experience and energy of the steps, on every upload.
    static float StepsExp(float R, float steps);
    static float StepsEnergy(float S, float steps);
    // Experience and energy of the night, paid once a day, with the day's first upload.
    static float SleepExp(float R, float r);
    static float SleepEnergy(float S, float r);

    // The rules in plain Spanish with the numbers of the given rank: what 1,000 steps and a
    // five-star night give, and the caps.
    static std::string Explanation(int rankKey, const std::string& rankLetter, int slots, int rankExp);
};

}  // namespace paso::game
