/*
 * Plays spoken prompts one at a time on a single mixer channel. Speak only collects a frame's
 * requests; Step moves them into the waiting queue, retires a finished clip and starts the next.
 * current_ names the clip speaking and chunk_ holds its audio, and Halt clears both. Step must run
 * once per frame, after the frame's Speak calls.
 */
#include "platform/ui/VoiceChannel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Files.h"
#include "platform/Log.h"

namespace paso {

VoiceChannel::VoiceChannel(bool open, int channel) : open_(open), channel_(channel) {}

VoiceChannel::~VoiceChannel() { Halt(); }

bool VoiceChannel::Audible() const { return on_ && !background_ && volume_ > 0.0f; }

void VoiceChannel::Speak(const std::string& clip, Cue cue) {
    if (!Audible() || clip.empty()) return;
    // One CutOff request makes the whole frame's batch replace the old queue, Queue requests
    // included. It is noted before the duplicate check, so repeating a clip can still cut off.
    if (cue == Cue::CutOff) cutOff_ = true;
    // A label set twice in a frame is said once.
    if (std::find(requested_.begin(), requested_.end(), clip) != requested_.end()) return;
    requested_.push_back(clip);
}

void VoiceChannel::Stop() {
    requested_.clear();
    cutOff_ = false;
    waiting_.clear();
    Halt();
}

void VoiceChannel::SetVolume(float volume) {
    // NaN counts as silence, because clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (!Audible()) {
        Stop();
        return;
    }
    if (open_) Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void VoiceChannel::SetOn(bool on) {
    on_ = on;
    if (!Audible()) Stop();
}

void VoiceChannel::SetBackground(bool background) {
    background_ = background;
    if (!Audible()) Stop();
}

void VoiceChannel::Step() {
    if (cutOff_) {
        // A new prompt cuts off the old one and whatever waited behind it.
        waiting_.assign(requested_.begin(), requested_.end());
        requested_.clear();
        cutOff_ = false;
        Halt();
    } else if (!requested_.empty()) {
        waiting_.insert(waiting_.end(), requested_.begin(), requested_.end());
        requested_.clear();
    }
    if (!current_.empty()) {
        // Without a device a clip counts as ended at the next step, so the queue moves on by one
        // clip per frame.
        const bool ended = !open_ || Mix_Playing(channel_) == 0;
        if (!ended) return;
        // The mixer has finished, but the chunk must still be freed and current_ emptied before
        // the next start.
        Halt();
    }
    // A clip that fails to start leaves current_ empty, so the loop goes straight on to the next
    // one.
    while (!waiting_.empty() && current_.empty()) {
        const std::string clip = waiting_.front();
        waiting_.pop_front();
        Start(clip);
    }
}

void VoiceChannel::Start(const std::string& clip) {
    if (!open_) {
        Started(clip);
        return;
    }
    chunk_ = Mix_LoadWAV((Files::AssetsFolder() / clip).c_str());
    if (!chunk_) {
        // Reported once per clip: a prompt shown every frame would flood the log.
        if (std::find(failed_.begin(), failed_.end(), clip) == failed_.end()) {
            Log::Error("cannot load spoken prompt " + clip + ": " + Mix_GetError());
            failed_.push_back(clip);
        }
        return;
    }
    if (Mix_PlayChannel(channel_, chunk_, 0) < 0) {
        Log::Error("cannot play spoken prompt " + clip + ": " + Mix_GetError());
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
        return;
    }
    // The volume is set again for each clip; 0.5 gives 64 of the mixer's 128.
    Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
    Started(clip);
}

void VoiceChannel::Started(const std::string& clip) {
    current_ = clip;
    lastStarted_ = clip;
    ++startedCount_;
}

void VoiceChannel::Halt() {
    // Cleared before the early return, since without a device there is a current clip but no
    // chunk.
    current_.clear();
    if (!chunk_) return;
    // Halting first: the mixer must not read a chunk that is being freed.
    Mix_HaltChannel(channel_);
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

}  // namespace paso
