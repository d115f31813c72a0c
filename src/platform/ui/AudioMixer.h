#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace paso {

// Exposed mixer parameters in decibels ("MusicVolume", "SoundVolume"): 0 dB plays at full volume,
// minus infinity is silence. Sliders give linear values 0..1; 20·log10(v) turns them into decibels.
class AudioMixer {
public:
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSoundVolume = "SoundVolume";

    // 20·log10(v); minus infinity for 0 or less (a slider at its left end is silence).
    static float LinearToDecibels(float linear);
    // The gain for a level in decibels, capped at 1 (the mixer does not amplify); 0 for minus infinity.
    static float DecibelsToLinear(float decibels);

    // False for an unknown parameter (logged), like a mixer without that exposed name.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    float Gain(std::string_view name) const;

    // Told every time a parameter changes (the audio system applies it to the device).
    void SetOnChange(std::function<void(const std::string& name, float decibels)> listener) {
        onChange_ = std::move(listener);
    }

private:
    std::map<std::string, float, std::less<>> values_{{kMusicVolume, 0.0f}, {kSoundVolume, 0.0f}};
    std::function<void(const std::string&, float)> onChange_;
};

}  // namespace paso
