// The channel of spoken prompts on SDL's dummy audio device, which consumes samples in real time
// like a sound card: one prompt at a time, a newer one cuts off the older, and off, volume 0 and the
// background silence it at once.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/VoiceChannel.h"

namespace paso {
namespace {

constexpr const char* kLong = "sounds/music.wav";   // 8 s: still speaking whenever the test looks
constexpr const char* kShort = "sounds/click.wav";  // 0.04 s
constexpr const char* kOther = "sounds/coin.wav";

class VoiceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        system = std::make_unique<AudioSystem>();
        ASSERT_TRUE(system->open());
    }

    // Steps the channel as the frames would until it is quiet, or fails after two seconds.
    void StepUntilQuiet(VoiceChannel& voice) {
        const Uint64 end = SDL_GetTicks64() + 2000;
        while (!voice.speaking().empty() && SDL_GetTicks64() < end) {
            SDL_Delay(5);
            voice.Step();
        }
        EXPECT_EQ(voice.speaking(), "") << "the clip never ended";
    }

    std::unique_ptr<AudioSystem> system;
    AudioSystem& audio() { return *system; }
};

TEST_F(VoiceChannelTest, ANewPromptCutsOffTheOneSpeakingAndPromptsOfOneFrameTakeTurns) {
    VoiceChannel& voice = audio().voice();
    voice.Speak(kLong);
    voice.Step();
    EXPECT_EQ(voice.speaking(), kLong);
    EXPECT_EQ(Mix_Playing(0), 1) << "the reserved channel plays it";

    // A prompt of a later frame does not wait for the long one.
    voice.Speak(kShort);
    voice.Speak(kOther);
    voice.Speak(kShort);  // the same label set twice in a frame
    voice.Step();
    EXPECT_EQ(voice.speaking(), kShort);
    EXPECT_EQ(voice.startedCount(), 2);
    voice.Step();
    EXPECT_EQ(voice.speaking(), kShort) << "the next one waits while the first still speaks";

    const Uint64 end = SDL_GetTicks64() + 2000;
    while (voice.speaking() == kShort && SDL_GetTicks64() < end) {
        SDL_Delay(5);
        voice.Step();
    }
    EXPECT_EQ(voice.speaking(), kOther) << "the frame's second prompt follows the first";
    StepUntilQuiet(voice);
    EXPECT_EQ(voice.startedCount(), 3) << "the repeated label was said once";
    EXPECT_EQ(voice.lastStarted(), kOther);
}

// The answers after a question: a queued prompt waits for the one speaking instead of cutting it
// off; a prompt that cuts off drops what was queued too.
TEST_F(VoiceChannelTest, AQueuedPromptWaitsForTheOneSpeakingAndACutOffDropsIt) {
    VoiceChannel& voice = audio().voice();
    voice.Speak(kOther);
    voice.Step();
    voice.Speak(kShort, VoiceChannel::Cue::Queue);
    voice.Step();
    EXPECT_EQ(voice.speaking(), kOther) << "the queued prompt waits";
    const Uint64 end = SDL_GetTicks64() + 2000;
    while (voice.speaking() == kOther && SDL_GetTicks64() < end) {
        SDL_Delay(5);
        voice.Step();
    }
    EXPECT_EQ(voice.speaking(), kShort) << "and follows";

    voice.Speak(kLong);
    voice.Step();
    voice.Speak(kShort, VoiceChannel::Cue::Queue);
    voice.Step();
    voice.Speak(kOther);
    voice.Step();
    EXPECT_EQ(voice.speaking(), kOther);
    const int started = voice.startedCount();
    StepUntilQuiet(voice);
    EXPECT_EQ(voice.startedCount(), started) << "the queued prompt went with the one it waited for";
}

// Sound effects never take the voice's channel, so a burst of effects cannot cut a prompt off.
TEST_F(VoiceChannelTest, SoundEffectsLeaveTheVoiceChannelAlone) {
    VoiceChannel& voice = audio().voice();
    voice.Speak(kLong);
    voice.Step();
    for (int i = 0; i < 40; ++i) audio().PlayClipAtPoint(kOther, {});
    voice.Step();
    EXPECT_EQ(voice.speaking(), kLong);
    EXPECT_EQ(Mix_Playing(0), 1);
}

TEST_F(VoiceChannelTest, VolumeAppliesToTheClipSpeaking) {
    VoiceChannel& voice = audio().voice();
    voice.SetVolume(0.5f);
    voice.Speak(kLong);
    voice.Step();
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    voice.SetVolume(0.25f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4) << "a moved slider is heard at once";
    EXPECT_EQ(voice.speaking(), kLong);
    voice.SetVolume(7.0f);
    EXPECT_FLOAT_EQ(voice.volume(), 1.0f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

// Each way of silencing the voice stops the clip speaking and refuses new prompts until undone.
TEST_F(VoiceChannelTest, OffVolumeZeroAndTheBackgroundSilenceItAtOnce) {
    const struct {
        const char* name;
        void (*silence)(VoiceChannel&);
        void (*undo)(VoiceChannel&);
    } cases[] = {
        {"off", [](VoiceChannel& v) { v.SetOn(false); }, [](VoiceChannel& v) { v.SetOn(true); }},
        {"volume 0", [](VoiceChannel& v) { v.SetVolume(0.0f); }, [](VoiceChannel& v) { v.SetVolume(0.8f); }},
        {"background", [](VoiceChannel& v) { v.SetBackground(true); },
         [](VoiceChannel& v) { v.SetBackground(false); }},
    };
    VoiceChannel& voice = audio().voice();
    for (const auto& c : cases) {
        voice.Speak(kLong);
        voice.Step();
        ASSERT_EQ(voice.speaking(), kLong) << c.name;
        voice.Speak(kOther);  // asked for in the same frame as the silencing
        c.silence(voice);
        EXPECT_EQ(voice.speaking(), "") << c.name;
        EXPECT_EQ(Mix_Playing(0), 0) << c.name;
        const int started = voice.startedCount();
        voice.Speak(kLong);
        voice.Step();
        EXPECT_EQ(voice.startedCount(), started) << c.name << ": nothing starts while silenced";
        c.undo(voice);
        voice.Step();
        EXPECT_EQ(voice.speaking(), "") << c.name << ": a prompt refused is not kept for later";
    }
}

TEST_F(VoiceChannelTest, AMissingClipIsReportedOnceAndTheNextPromptStillSpeaks) {
    VoiceChannel& voice = audio().voice();
    const auto mark = Log::Mark();
    for (int i = 0; i < 3; ++i) {
        voice.Speak("voice/no_such_clip.wav");
        voice.Step();
        EXPECT_EQ(voice.speaking(), "");
    }
    int errors = 0;
    for (const auto& line : Log::Since(mark)) errors += line.text.find("no_such_clip") != std::string::npos;
    EXPECT_EQ(errors, 1);
    voice.Speak("voice/no_such_clip.wav");
    voice.Speak(kLong);
    voice.Step();
    EXPECT_EQ(voice.speaking(), kLong);
}

// The engine steps the channel at the end of every frame, cuts a prompt off when the screen it
// belongs to goes, and tells it when the application leaves the foreground.
TEST(VoiceChannelEngineTest, TheEngineStepsTheChannelAndSilencesItInTheBackground) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine engine;
    auto& audio = engine.AddSystem(std::make_unique<AudioSystem>());
    ASSERT_TRUE(audio.open());
    engine.RegisterScene("Next", [&audio](Engine&) { audio.voice().Speak(kOther); });
    audio.voice().Speak(kLong);
    engine.Step();
    ASSERT_EQ(audio.voice().speaking(), kLong);
    ASSERT_TRUE(engine.LoadSceneNow("Next"));
    EXPECT_EQ(audio.voice().speaking(), "") << "the old screen's prompt stops";
    engine.Step();
    EXPECT_EQ(audio.voice().speaking(), kOther) << "the new screen's own prompt plays";

    audio.voice().Speak(kLong);
    engine.Step();
    EXPECT_EQ(audio.voice().speaking(), kLong);
    engine.SetApplicationPaused(true);
    EXPECT_EQ(audio.voice().speaking(), "");
    audio.voice().Speak(kLong);
    engine.Step();
    EXPECT_EQ(audio.voice().speaking(), "") << "nothing plays in the background";
    engine.SetApplicationPaused(false);
    audio.voice().Speak(kLong);
    engine.Step();
    EXPECT_EQ(audio.voice().speaking(), kLong);
}

// Without a device (headless on a machine without sound) the channel keeps the same account, and a
// clip counts as ended at the next frame, so tools still see what would be said.
TEST(VoiceChannelSilentTest, WithoutADeviceItReportsWhatItWouldSay) {
    VoiceChannel voice(false, 0);
    voice.Speak(kLong);
    voice.Speak(kOther);
    voice.Step();
    EXPECT_EQ(voice.speaking(), kLong);
    voice.Step();
    EXPECT_EQ(voice.speaking(), kOther);
    voice.Step();
    EXPECT_EQ(voice.speaking(), "");
    EXPECT_EQ(voice.startedCount(), 2);
    voice.SetOn(false);
    voice.Speak(kLong);
    voice.Step();
    EXPECT_EQ(voice.startedCount(), 2);
}

}  // namespace
}  // namespace paso
