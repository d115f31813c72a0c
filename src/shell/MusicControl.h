#pragma once

#include "platform/Component.h"

namespace paso {
class AudioMixer;
}

namespace paso::game {

// Applies the settings sliders: the music slider to the mixer's music volume, the sound slider to
// the volume every sound effect reads from the settings store.
class MusicControl : public paso::Component {
public:
    static constexpr const char* kSoundVol = "SoundVol";

    // The mixer parameter "MusicVolume" becomes 20 × log10(v) dB; a slider at 0 silences the music.
    void SetLevel(float sliderValue);
    void SetSounds(float sliderValue);

    // The audio system's mixer, which lives as long as the engine; none in a build without audio.
    paso::AudioMixer* mixer = nullptr;

protected:
    void Awake() override;
};

}  // namespace paso::game
