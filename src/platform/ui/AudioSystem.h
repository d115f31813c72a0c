#pragma once

#include <memory>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/Vector3.h"
#include "platform/ui/AudioMixer.h"
#include "platform/ui/VoiceChannel.h"

namespace paso {

// Sound effects and music through SDL2_mixer. Opening the audio device never fails the game: when
// it cannot be opened (no sound card, a dummy driver refused) the failure is logged and every call
// goes on silently. Clips are files of the assets folder ("sounds/coin.wav").
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // False when running silently.
    bool open() const;
    AudioMixer& mixer();
    // The channel of spoken prompts, with its own volume apart from the mixer's.
    VoiceChannel& voice();

    // Plays a clip once. The point is where the sound comes from; a 2D game hears it unpanned.
    // Volume 0..1 (times the mixer's "SoundVolume"); pitch 1 is the clip as recorded, 2 an octave up.
    void PlayClipAtPoint(const std::string& clip, Vector3 point, float volume = 1.0f, float pitch = 1.0f);
    // Plays music from the start, looping unless told otherwise; its volume follows "MusicVolume".
    void PlayMusic(const std::string& clip, bool loop = true);
    void StopMusic();
    bool musicPlaying() const;
    // Clips started since the system was made, for tests and the automation port.
    int clipsPlayed() const;

    void EndOfFrame(Engine& engine) override;
    // A prompt belongs to the screen that showed it: a new scene cuts it off.
    void BeforeSceneBuild(Engine& engine, const std::string& scene) override;
    void ApplicationPause(Engine& engine, bool paused) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace paso
