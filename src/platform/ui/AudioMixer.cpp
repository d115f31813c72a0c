/*
 * Keeps levels in decibels under fixed names and turns them into playback gains: SetFloat stores a
 * level and then tells the one listener, while Gain reads it back as a factor from 0 to 1.
 */
#include "platform/ui/AudioMixer.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace paso {

float AudioMixer::LinearToDecibels(float linear) {
    // The negated test sends NaN to silence too; 0.5 gives about -6.02 dB.
    if (!(linear > 0.0f)) return -std::numeric_limits<float>::infinity();
    return 20.0f * std::log10(linear);
}

float AudioMixer::DecibelsToLinear(float decibels) {
    if (std::isnan(decibels) || decibels == -std::numeric_limits<float>::infinity()) return 0.0f;
    const float gain = std::pow(10.0f, decibels / 20.0f);
    return gain > 1.0f ? 1.0f : gain;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        Log::Error("the audio mixer has no parameter " + std::string(name));
        return false;
    }
    it->second = decibels;
    if (onChange_) onChange_(it->first, decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = values_.find(name);
    if (it == values_.end()) return false;
    decibels = it->second;
    return true;
}

// An unknown name plays at full gain and, unlike in SetFloat, is not logged.
float AudioMixer::Gain(std::string_view name) const {
    float db = 0.0f;
    return GetFloat(name, db) ? DecibelsToLinear(db) : 1.0f;
}

}  // namespace paso
