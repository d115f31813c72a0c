#pragma once

#include "platform/Component.h"

// Applies the settings sliders: the music slider to the mixer's music volume, the sound slider to
// the volume every sound effect reads from the settings store.
class MusicControl : public paso::Component {
public:
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSoundVol = "SoundVol";
    // A slider at 0 asks for minus infinity; the mixer is silent from here down.
    static constexpr float kSilenceDecibels = -80.0f;

    // 20 × log10(v): 1 is 0 dB, 0.1 is −20 dB.
    static float SliderToDecibels(float sliderValue);

    void SetLevel(float sliderValue);
    void SetSounds(float sliderValue);

    float musicDecibels = 0.0f;
};
