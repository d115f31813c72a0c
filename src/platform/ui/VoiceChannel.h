#pragma once

#include <deque>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace paso {

// One mixer channel kept for spoken prompts, apart from the sound effects: one clip at a time, and
// a prompt asked for in a later frame cuts off the one still speaking. Prompts asked for in the same
// frame (a screen's title and its instruction) are spoken one after the other. Nothing plays while
// the channel is off, at volume 0 or while the application is in the background. Without an audio
// device the channel keeps the same account of what it would speak, so tools can still read it.
class VoiceChannel {
public:
    // How a prompt meets the one speaking.
    enum class Cue {
        // Cuts it off, and whatever waited behind it: the newest text on the screen is heard.
        CutOff,
        // Waits until it and the prompts before it have been said: the answers after a question.
        Queue,
    };

    // `open` tells whether the audio device is open; `channel` is the mixer channel reserved for it.
    VoiceChannel(bool open, int channel);
    ~VoiceChannel();
    VoiceChannel(const VoiceChannel&) = delete;
    VoiceChannel& operator=(const VoiceChannel&) = delete;

    // A clip of the assets folder ("voice/settings_title.wav"), started at the end of this frame.
    void Speak(const std::string& clip, Cue cue = Cue::CutOff);
    // Cuts off the clip speaking and forgets the ones waiting.
    void Stop();
    // Linear 0..1, applied at once to a clip that is speaking.
    void SetVolume(float volume);
    // Off stops what speaks and refuses prompts until switched on again.
    void SetOn(bool on);
    // The application went to the background (or came back): stop and stay quiet meanwhile.
    void SetBackground(bool background);
    // End of frame: starts the frame's prompts, or the next waiting one once the last has ended.
    void Step();

    float volume() const { return volume_; }
    bool on() const { return on_; }
    bool background() const { return background_; }
    // The clip started last while it speaks (or, without a device, until the next frame's step);
    // empty when quiet.
    const std::string& speaking() const { return current_; }
    // How many clips were started since the channel was made, and the last of them.
    int startedCount() const { return startedCount_; }
    const std::string& lastStarted() const { return lastStarted_; }

private:
    bool Audible() const;
    void Start(const std::string& clip);
    void Started(const std::string& clip);
    void Halt();

    bool open_;
    int channel_;
    float volume_ = 1.0f;
    bool on_ = true;
    bool background_ = false;
    std::vector<std::string> requested_;
    bool cutOff_ = false;
    std::deque<std::string> waiting_;
    std::string current_;
    std::string lastStarted_;
    int startedCount_ = 0;
    // Only the clip speaking is kept loaded: a table of hundreds of clips stays on disk.
    Mix_Chunk* chunk_ = nullptr;
    std::vector<std::string> failed_;
};

}  // namespace paso
