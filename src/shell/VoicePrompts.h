#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/VoiceChannel.h"

namespace paso {
class EventSystem;
class GameObject;
class Text;
}  // namespace paso

namespace paso::game {

// Speaks the texts that the voice table (assets/voice/lines.json) has a clip for, so a child who
// cannot read yet hears what the screen says. Texts are spoken when told (SpokenText labels as they
// show or change, dialog lines as they page in) and buttons when the keyboard or controller focus
// reaches them. The "Voz" switch and the voice volume of the settings store decide whether and how
// loud. Lives across scene changes, like the music.
class VoicePrompts : public paso::Component {
public:
    static constexpr const char* kTable = "voice/lines.json";
    // Settings keys: the switch (1 on, 0 off; on when missing) and the linear volume 0..1.
    static constexpr const char* kVoiceOnKey = "VoiceOn";
    static constexpr const char* kVoiceVolKey = "VoiceVol";
    static constexpr float kDefaultVolume = 0.8f;

    // The instance that survives scene changes; none in a scene built without the shared objects.
    static VoicePrompts* Find(paso::Engine& engine);
    // Speaks the text through the game's prompts, when there are any; false when nothing was spoken.
    static bool SayIn(paso::Engine& engine, std::string_view text,
                      paso::VoiceChannel::Cue cue = paso::VoiceChannel::Cue::CutOff);
    // The table's form of a shown text: rich-text tags left out, runs of white space as one space.
    static std::string Key(std::string_view text);

    // Starts the text's clip at the end of the frame, cutting off an older prompt (or, queued, after
    // it); false when the voice is off or the text has no clip.
    bool Say(std::string_view text, paso::VoiceChannel::Cue cue = paso::VoiceChannel::Cue::CutOff);
    // The clip file for a shown text, relative to the assets folder; empty when the table has none.
    // The entry whose text is the shown one, else the first whose text, with each "*" read as one or
    // more characters, matches the whole of it.
    std::string ClipFor(std::string_view text);
    // Reads the switch and the volume from the settings store and hands them to the voice channel.
    void ApplySettings();

    bool on() const { return on_; }
    float volume() const { return volume_; }
    int said() const { return said_; }
    const std::string& lastClip() const { return lastClip_; }
    // The clip the voice channel speaks now; empty when quiet or without audio.
    std::string Speaking() const;

    // What a control says when the focus reaches it: a field its placeholder, a button its own label,
    // else the label beside it named after it ("MusicSlider" → "MusicSliderLabel", "ShopButton" →
    // "ShopCaption"); none for an icon.
    static const paso::Text* CaptionOf(const paso::GameObject& control);

    // The switch, the volume, how many prompts were asked for and the last one, how many texts had
    // no clip, and what the voice channel speaks right now.
    std::string Inspect() const override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void LoadTable();
    paso::VoiceChannel* Channel() const;
    void SpeakFocus();

    bool loaded_ = false;
    bool settingsRead_ = false;
    bool copy_ = false;
    std::map<std::string, std::string, std::less<>> clips_;
    // Entries with a variable part ("Acertaste * de *"), in the table's order, and their clips.
    std::vector<std::pair<std::string, std::string>> patterns_;
    // Texts asked for that have no clip.
    int unmatched_ = 0;
    bool on_ = true;
    float volume_ = kDefaultVolume;
    int said_ = 0;
    std::string lastText_;
    std::string lastClip_;
    paso::Ref<paso::EventSystem> events_;
    std::uint64_t searchedAt_ = ~std::uint64_t{0};
    paso::Ref<paso::GameObject> focus_;
};

}  // namespace paso::game
