#include "shell/MusicControl.h"

#include <cmath>

#include "platform/SettingsStore.h"

float MusicControl::SliderToDecibels(float sliderValue) {
    if (!(sliderValue > 0.0f)) return kSilenceDecibels;
    const float db = 20.0f * std::log10(sliderValue);
    return db < kSilenceDecibels ? kSilenceDecibels : db;
}

void MusicControl::SetLevel(float sliderValue) { musicDecibels = SliderToDecibels(sliderValue); }

void MusicControl::SetSounds(float sliderValue) { paso::SettingsStore::SetFloat(kSoundVol, sliderValue); }
