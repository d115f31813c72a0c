/*
 * Sends the two settings to different places: the music level goes straight to the mixer in
 * decibels, the sound level into the settings store, so SetSounds works even without a mixer.
 */
#include "shell/MusicControl.h"

#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AudioMixer.h"
#include "platform/ui/AudioSystem.h"

namespace paso::game {

void MusicControl::Awake() {
    // A mixer assigned beforehand is kept.
    if (mixer) return;
    if (auto* audio = engine().GetSystem<paso::AudioSystem>()) mixer = &audio->mixer();
}

void MusicControl::SetLevel(float sliderValue) {
    if (mixer)
        mixer->SetFloat(paso::AudioMixer::kMusicVolume, paso::AudioMixer::LinearToDecibels(sliderValue));
}

void MusicControl::SetSounds(float sliderValue) { paso::SettingsStore::SetFloat(kSoundVol, sliderValue); }

}  // namespace paso::game
