/*
 * Plays clips and music through SDL_mixer and goes quiet when the device cannot be opened. A clip
 * passes from PlayClipAtPoint through the chunk cache, which loads it at its own pitch and
 * resamples other pitches from that copy, to a free channel at the mixer's gain. Music volume is
 * pushed to SDL_mixer by the change listener instead. The VoiceChannel exists in silent mode too,
 * so the frame, scene and pause hooks call it without a check.
 */
#include "platform/ui/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "platform/Files.h"
#include "platform/Log.h"

namespace paso {

namespace {

// The mixer channel kept for spoken prompts; sound effects take the others.
constexpr int kVoiceChannel = 0;

// Scales a gain to SDL_mixer's whole steps of 0 to 128: 0.5 gives 64, and anything under about
// 0.004 rounds to silence.
int MixVolume(float gain) {
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

struct AudioSystem::Impl {
    // Kept apart from `open` because the subsystem can start and the device still fail; the
    // destructor undoes only the steps that succeeded.
    bool sdlAudio = false;
    bool open = false;
    AudioMixer mixer;
    std::unique_ptr<VoiceChannel> voice;
    // (clip, pitch in hundredths) → chunk; pitched copies are resampled once.
    std::map<std::tuple<std::string, int>, Mix_Chunk*> chunks;
    std::map<std::string, Mix_Music*> music;
    // Clips that could not be loaded, so that each is tried and logged once and not at every play.
    std::set<std::string> failed;
    int played = 0;
    int frequency = 44100;
    int channels = 2;
    bool sixteenBit = true;

    Mix_Chunk* Chunk(const std::string& clip, int pitch);
    Mix_Chunk* Resampled(Mix_Chunk* source, float pitch) const;
};

// Output frame f is read at source position f * pitch, blended linearly from the two frames around
// it: at pitch 2, 1000 frames become 500, at 0.5 they become 2000. Needs 16-bit samples, which
// Chunk checks first, and gives null when memory or the chunk cannot be had.
Mix_Chunk* AudioSystem::Impl::Resampled(Mix_Chunk* source, float pitch) const {
    // The device is opened with signed 16-bit samples: each frame is `channels` samples.
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    const std::size_t frames = source->alen / (sizeof(Sint16) * channels);
    const std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(frames / pitch));
    const std::size_t bytes = outFrames * channels * sizeof(Sint16);
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    if (!out) return nullptr;
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = f * static_cast<double>(pitch);
        const std::size_t i = std::min(static_cast<std::size_t>(at), frames ? frames - 1 : 0);
        // Past the end the last frame repeats: with 1000 frames at pitch 0.5, output frame 1999
        // reads position 999.5, whose right neighbour would be frame 1000.
        const std::size_t j = std::min(i + 1, frames ? frames - 1 : 0);
        const double k = at - std::floor(at);
        for (int c = 0; c < channels; ++c) {
            out[f * channels + c] =
                static_cast<Sint16>(in[i * channels + c] * (1.0 - k) + in[j * channels + c] * k);
        }
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (!chunk) {
        // No chunk took the buffer over, so it is freed here.
        SDL_free(out);
        return nullptr;
    }
    // Mix_FreeChunk frees the buffer of a chunk marked as allocated.
    chunk->allocated = 1;
    return chunk;
}

// Asks itself for the clip at pitch 100 when another pitch is wanted, so the file is read once.
// Null means the clip cannot be loaded; when only the resampling fails, the clip comes back at its
// own pitch.
Mix_Chunk* AudioSystem::Impl::Chunk(const std::string& clip, int pitch) {
    const auto key = std::make_tuple(clip, pitch);
    if (auto it = chunks.find(key); it != chunks.end()) return it->second;
    if (failed.count(clip)) return nullptr;
    Mix_Chunk* chunk = nullptr;
    if (pitch == 100) {
        chunk = Mix_LoadWAV((Files::AssetsFolder() / clip).c_str());
        if (!chunk) {
            Log::Error("cannot load sound " + clip + ": " + Mix_GetError());
            failed.insert(clip);
            return nullptr;
        }
    } else {
        Mix_Chunk* source = Chunk(clip, 100);
        // The source is returned without being stored under the pitched key: the destructor frees
        // every entry of the map, and a chunk held twice would be freed twice.
        if (!source || !sixteenBit) return source;
        chunk = Resampled(source, pitch / 100.0f);
        if (!chunk) return source;
    }
    chunks[key] = chunk;
    return chunk;
}

// Each way out, the silent ones included, makes the voice channel, because voice() and the hooks
// dereference it.
AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("no audio, the game goes on silently: ") + SDL_GetError());
        impl_->voice = std::make_unique<VoiceChannel>(false, kVoiceChannel);
        return;
    }
    impl_->sdlAudio = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Error(std::string("cannot open the audio device, the game goes on silently: ") + Mix_GetError());
        impl_->voice = std::make_unique<VoiceChannel>(false, kVoiceChannel);
        return;
    }
    Uint16 format = 0;
    // The device may differ from what was asked for, and Resampled steps through samples by the
    // real channel count.
    Mix_QuerySpec(&impl_->frequency, &format, &impl_->channels);
    impl_->sixteenBit = format == AUDIO_S16SYS;
    if (!impl_->sixteenBit) Log::Info("the audio device is not 16-bit; clips play at their own pitch");
    impl_->open = true;
    Mix_AllocateChannels(32);
    // Reserved channels are passed over when SDL_mixer picks a free one for -1, so effects share
    // the other 31 and cannot cut off a prompt.
    Mix_ReserveChannels(kVoiceChannel + 1);
    impl_->voice = std::make_unique<VoiceChannel>(true, kVoiceChannel);
    // Only music needs the push. The sound level is read as each clip starts, so changing it
    // leaves clips already playing as they are.
    impl_->mixer.SetOnChange([](const std::string& name, float db) {
        if (name == AudioMixer::kMusicVolume) Mix_VolumeMusic(MixVolume(AudioMixer::DecibelsToLinear(db)));
    });
    Mix_VolumeMusic(MIX_MAX_VOLUME);
}

// The order matters: the voice goes while the device is still open, playback halts before the
// chunks and music it reads are freed, and the device closes after that.
AudioSystem::~AudioSystem() {
    impl_->voice.reset();
    if (impl_->open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [key, chunk] : impl_->chunks) Mix_FreeChunk(chunk);
        for (auto& [key, m] : impl_->music) Mix_FreeMusic(m);
        Mix_CloseAudio();
    }
    if (impl_->sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::open() const { return impl_->open; }

AudioMixer& AudioSystem::mixer() { return impl_->mixer; }

VoiceChannel& AudioSystem::voice() { return *impl_->voice; }

void AudioSystem::EndOfFrame(Engine& engine) {
    (void)engine;
    impl_->voice->Step();
}

void AudioSystem::BeforeSceneBuild(Engine& engine, const std::string& scene) {
    (void)engine;
    (void)scene;
    impl_->voice->Stop();
}

void AudioSystem::ApplicationPause(Engine& engine, bool paused) {
    (void)engine;
    impl_->voice->SetBackground(paused);
    if (!impl_->open) return;
    // Music and sounds wait in the background and go on where they were.
    if (paused) {
        Mix_PauseMusic();
        // Channel -1 stands for all of them, the voice channel included.
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

void AudioSystem::PlayClipAtPoint(const std::string& clip, Vector3 point, float volume, float pitch) {
    (void)point;
    // Counted before the early returns, so silent and muted runs count as well.
    ++impl_->played;
    if (!impl_->open) return;
    // The two factors multiply: volume 0.5 with the mixer at -6.02 dB gives about 0.25, or 32 of
    // 128.
    const float gain = std::clamp(volume, 0.0f, 1.0f) * impl_->mixer.Gain(AudioMixer::kSoundVolume);
    if (gain <= 0.0f) return;
    // Rounding to hundredths between 0.25 and 4 limits the cache to 376 copies of a clip; 1.234
    // becomes 123. A pitch of zero or less plays as recorded.
    const int hundredths =
        std::clamp(static_cast<int>(std::lround((pitch > 0 ? pitch : 1.0f) * 100.0f)), 25, 400);
    Mix_Chunk* chunk = impl_->Chunk(clip, hundredths);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy: the sound is dropped, as on a phone
    // Set at every play, since a channel keeps the volume of the sound it played before.
    Mix_Volume(channel, MixVolume(gain));
}

void AudioSystem::PlayMusic(const std::string& clip, bool loop) {
    if (!impl_->open) return;
    // A reference into the map, so a successful load is stored at once. After a failure the empty
    // entry is erased and the next call tries the file again; `m` must not be used after that.
    Mix_Music*& m = impl_->music[clip];
    if (!m) m = Mix_LoadMUS((Files::AssetsFolder() / clip).c_str());
    if (!m) {
        Log::Error("cannot load music " + clip + ": " + Mix_GetError());
        impl_->music.erase(clip);
        return;
    }
    Mix_PlayMusic(m, loop ? -1 : 1);
}

void AudioSystem::StopMusic() {
    if (impl_->open) Mix_HaltMusic();
}

bool AudioSystem::musicPlaying() const { return impl_->open && Mix_PlayingMusic() != 0; }

int AudioSystem::clipsPlayed() const { return impl_->played; }

}  // namespace paso
