/*
 * Checks the volume arithmetic on plain numbers, then a mixer's named parameters, and last a whole
 * audio system with and without a working device. The device tests steer SDL through the
 * process-wide SDL_AUDIODRIVER variable, so it is set before each AudioSystem is constructed.
 * Reported problems are read back from the shared log, starting at a mark.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Log.h"
#include "platform/ui/AudioSystem.h"

namespace paso {
namespace {

// The limit of 20·log10(v) as v falls to 0; infinities compare equal, so exact checks work.
constexpr float kSilence = -std::numeric_limits<float>::infinity();

// The music slider's value goes to the mixer as 20·log10(v).
TEST(AudioMixerTest, MapsSliderValuesToDecibelsAndBack) {
    const struct {
        float linear;
        float decibels;
    } cases[] = {{1.0f, 0.0f}, {0.1f, -20.0f}, {0.5f, -6.0206f}, {0.01f, -40.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(AudioMixer::LinearToDecibels(c.linear), c.decibels, 1e-3f) << c.linear;
        EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.decibels), c.linear, 1e-4f) << c.decibels;
    }
    // A slider at its left end is silence, not a huge negative number or NaN.
    EXPECT_EQ(AudioMixer::LinearToDecibels(0.0f), kSilence);
    EXPECT_EQ(AudioMixer::LinearToDecibels(-0.5f), kSilence);
    EXPECT_EQ(AudioMixer::DecibelsToLinear(kSilence), 0.0f);
    EXPECT_EQ(AudioMixer::DecibelsToLinear(std::nanf("")), 0.0f);
    // Gain is capped at full volume: 12 dB would otherwise give about 3.98.
    EXPECT_EQ(AudioMixer::DecibelsToLinear(12.0f), 1.0f);
}

TEST(AudioMixerTest, KnowsOnlyItsExposedParameters) {
    AudioMixer mixer;
    std::string changed;
    mixer.SetOnChange([&](const std::string& name, float) { changed = name; });
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -20.0f));
    EXPECT_EQ(changed, "MusicVolume");
    // The gain is linear: 10^(-20/20) = 0.1.
    EXPECT_NEAR(mixer.Gain("MusicVolume"), 0.1f, 1e-5f);
    EXPECT_FALSE(mixer.SetFloat("Volume", 0.0f));
}

// Opening audio must never stop the game: a device that cannot open leaves a silent system that
// accepts every call.
TEST(AudioSystemTest, GoesOnSilentlyWhenTheDeviceCannotOpen) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto mark = Log::Mark();
    {
        // The inner scope destroys the system before the variable is restored.
        AudioSystem audio;
        EXPECT_FALSE(audio.open());
        audio.PlayClipAtPoint("sounds/coin.wav", {1, 2, 0}, 0.5f, 1.3f);
        audio.PlayMusic("sounds/music.wav");
        audio.mixer().SetFloat("MusicVolume", kSilence);
        EXPECT_FALSE(audio.musicPlaying());
        // A clip request counts even though no device plays it; music does not count as a clip.
        EXPECT_EQ(audio.clipsPlayed(), 1);
    }
    EXPECT_TRUE(Log::ContainsSince(mark, "silently"));
    if (before) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

// The overwrite argument 0 keeps a driver already chosen in the environment.
TEST(AudioSystemTest, PlaysGeneratedClipsOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioSystem audio;
    ASSERT_TRUE(audio.open());
    const auto mark = Log::Mark();
    audio.PlayClipAtPoint("sounds/coin.wav", {}, 1.0f);
    audio.PlayClipAtPoint("sounds/jump.wav", {}, 0.8f, 1.5f);
    audio.PlayMusic("sounds/music.wav");
    EXPECT_TRUE(audio.musicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    audio.PlayClipAtPoint("sounds/missing.wav", {});
    audio.PlayClipAtPoint("sounds/missing.wav", {});
    int errors = 0;
    // Each matching line adds 1, so two failed plays must leave a single line.
    for (const auto& line : Log::Since(mark)) errors += line.text.find("missing.wav") != std::string::npos;
    EXPECT_EQ(errors, 1) << "a missing clip is reported once, not on every play";
}

}  // namespace
}  // namespace paso
