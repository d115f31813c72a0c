/*
 * Turns shown text into a clip request for the audio system's voice channel. Say reduces the text
 * to a key, ClipFor looks it up in a table read on first use, and the clip found goes to the
 * channel with its cue. Text comes from callers, or from SpeakFocus, which LateUpdate runs to
 * notice a newly focused control. Table texts and shown texts pass through the same Key, so tags
 * and spacing cannot keep them apart. Settings are cached, so ApplySettings must run after the
 * store changes.
 */
#include "shell/VoicePrompts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/JsonDocument.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/VoiceChannel.h"
#include "shell/SpokenName.h"

namespace paso::game {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Whether the text matches the pattern whole, each '*' standing for one or more characters.
bool Matches(std::string_view pattern, std::string_view text) {
    // Compares the fixed text before the first star, then recurses on what follows it. "Acertaste
    // * de *" against "Acertaste 3 de 5": the first ten characters agree, the star takes "3", and
    // " de *" is matched against " de 5" in the same way. A text that ends where the star begins
    // fails, as the loop has no span to try.
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == text;
    if (text.substr(0, star) != pattern.substr(0, star)) return false;
    const std::string_view rest = pattern.substr(star + 1);
    // The star takes at least one character; try each longer span (patterns are short and few).
    for (std::size_t end = star + 1; end <= text.size(); ++end) {
        if (Matches(rest, text.substr(end))) return true;
    }
    return false;
}

}  // namespace

// Marked copies are passed over, so while one can still be found the call reaches the survivor.
VoicePrompts* VoicePrompts::Find(paso::Engine& engine) {
    for (VoicePrompts* prompts : engine.FindObjectsOfType<VoicePrompts>()) {
        if (!prompts->copy_) return prompts;
    }
    return nullptr;
}

bool VoicePrompts::SayIn(paso::Engine& engine, std::string_view text, paso::VoiceChannel::Cue cue) {
    VoicePrompts* prompts = Find(engine);
    return prompts && prompts->Say(text, cue);
}

std::string VoicePrompts::Key(std::string_view text) {
    const std::string plain = paso::RichText::PlainText(text);
    // Nothing is pushed for white space while the key is empty, and a run leaves one space, so a
    // single pop_back clears the end: " Hola \n mundo " becomes "Hola mundo".
    std::string key;
    key.reserve(plain.size());
    for (char c : plain) {
        if (IsSpace(c)) {
            if (!key.empty() && key.back() != ' ') key.push_back(' ');
        } else {
            key.push_back(c);
        }
    }
    if (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

void VoicePrompts::Awake() {
    // A later scene's copy gives way to the instance that already lives across scenes.
    const std::vector<VoicePrompts*> all = engine().FindObjectsOfType<VoicePrompts>();
    // Marked copies do not count here: if they did, an instance could give way to one that is
    // itself being destroyed, and none would be left.
    copy_ =
        std::any_of(all.begin(), all.end(), [this](const VoicePrompts* p) { return p != this && !p->copy_; });
    if (copy_) {
        engine().Destroy(gameObject());
        return;
    }
    engine().DontDestroyOnLoad(gameObject());
    ApplySettings();
}

void VoicePrompts::LoadTable() {
    // Set before reading, so a missing or broken table is logged once and not read again at each
    // lookup.
    loaded_ = true;
    const auto path = paso::Files::AssetsFolder() / kTable;
    const std::optional<std::string> text = paso::Files::ReadAll(path);
    std::string error = "the file cannot be read";
    std::optional<paso::JsonDocument> document;
    if (text) document = paso::JsonDocument::Parse(*text, error);
    const std::optional<paso::JsonValue> clips =
        document ? document->Root().Find("clips") : std::optional<paso::JsonValue>();
    if (document && (!clips || !clips->IsArray())) error = "the table has no list of clips";
    if (!clips || !clips->IsArray()) {
        Log::Error("cannot read the voice table " + path.string() + ": " + error);
        return;
    }
    for (std::size_t i = 0; i < clips->Size(); ++i) {
        const paso::JsonValue clip = clips->At(i);
        const std::optional<paso::JsonValue> id = clip.Find("id");
        const std::optional<paso::JsonValue> shown = clip.Find("text");
        const std::optional<std::string> idText = id ? id->AsString() : std::nullopt;
        const std::optional<std::string> shownText = shown ? shown->AsString() : std::nullopt;
        if (!idText || !shownText || idText->empty()) {
            Log::Error("the voice table " + path.string() + " has a clip without id or text at " +
                       std::to_string(i));
            continue;
        }
        // A key with a star is tried in table order, the rest are found by exact lookup, where
        // emplace keeps the first entry if two texts reduce to the same key.
        std::string key = Key(*shownText);
        std::string file = "voice/" + *idText + ".wav";
        if (key.find('*') != std::string::npos) {
            patterns_.emplace_back(std::move(key), std::move(file));
        } else {
            clips_.emplace(std::move(key), std::move(file));
        }
    }
}

std::string VoicePrompts::ClipFor(std::string_view text) {
    if (!loaded_) LoadTable();
    const std::string key = Key(text);
    // Exact entries win over patterns, so a fixed line can have its own clip even where a pattern
    // would match it too.
    if (const auto it = clips_.find(key); it != clips_.end()) return it->second;
    for (const auto& [pattern, clip] : patterns_) {
        if (Matches(pattern, key)) return clip;
    }
    return {};
}

bool VoicePrompts::Say(std::string_view text, paso::VoiceChannel::Cue cue) {
    if (copy_) {
        VoicePrompts* main = Find(engine());
        return main && main != this && main->Say(text, cue);
    }
    // Labels of the first scene may speak before this component's Awake has read the settings.
    if (!settingsRead_) ApplySettings();
    const std::string key = Key(text);
    // Checked before the lookup, so texts refused because the voice is off do not count as
    // unmatched.
    if (key.empty() || !on_ || volume_ <= 0.0f) return false;
    std::string clip = ClipFor(key);
    // Not logged: a text without a clip may be the player's own (a name); the voice check finds gaps.
    if (clip.empty()) {
        ++unmatched_;
        return false;
    }
    // Counted and remembered before the channel is asked for: without an audio system nothing
    // plays, yet Say still returns true.
    ++said_;
    lastText_ = key;
    lastClip_ = std::move(clip);
    if (paso::VoiceChannel* channel = Channel()) channel->Speak(lastClip_, cue);
    return true;
}

void VoicePrompts::ApplySettings() {
    settingsRead_ = true;
    on_ = paso::SettingsStore::GetInt(kVoiceOnKey, 1) != 0;
    const float volume = paso::SettingsStore::GetFloat(kVoiceVolKey, kDefaultVolume);
    // std::clamp would let NaN through, since comparisons with it are false, so NaN becomes the
    // default; 1.7 becomes 1 and -0.2 becomes 0.
    volume_ = std::isnan(volume) ? kDefaultVolume : std::clamp(volume, 0.0f, 1.0f);
    if (paso::VoiceChannel* channel = Channel()) {
        channel->SetOn(on_);
        channel->SetVolume(volume_);
    }
}

std::string VoicePrompts::Speaking() const {
    const paso::VoiceChannel* channel = Channel();
    return channel ? channel->speaking() : std::string();
}

paso::VoiceChannel* VoicePrompts::Channel() const {
    auto* audio = engine().GetSystem<paso::AudioSystem>();
    return audio ? &audio->voice() : nullptr;
}

void VoicePrompts::LateUpdate() {
    if (!copy_) SpeakFocus();
}

void VoicePrompts::SpeakFocus() {
    paso::EventSystem* events = events_.Get();
    if (!events && searchedAt_ != paso::GameObject::StructureVersion()) {
        // Looked for again only when the scene's objects changed: a screen without one costs no search.
        searchedAt_ = paso::GameObject::StructureVersion();
        events = engine().FindObjectOfType<paso::EventSystem>();
        events_ = events;
    }
    paso::GameObject* selected = events && events->focusVisible() ? events->selectedGameObject() : nullptr;
    if (selected == focus_.Get()) return;
    // Stored before speaking, so a control is announced once per arrival, and one without a
    // caption is not examined again each frame.
    focus_ = selected;
    if (!selected) return;
    // SpokenName replaces the caption: if its text is empty or has no clip, the label is not tried
    // instead.
    if (const auto* name = selected->GetComponent<SpokenName>()) {
        Say(name->text);
    } else if (const paso::Text* caption = CaptionOf(*selected)) {
        Say(caption->text);
    }
}

const paso::Text* VoicePrompts::CaptionOf(const paso::GameObject& control) {
    // A field says what it asks for, never what was typed into it (a name, an e-mail, a password).
    if (const auto* field = control.GetComponent<paso::InputField>())
        return dynamic_cast<const paso::Text*>(field->placeholder.Get());
    // A button's caption is its own label...
    if (const auto* own = control.GetComponentInChildren<paso::Text>()) return own;
    // ...or, for a settings row's slider or a picture button of the home screen, the label beside it:
    // "MusicSlider" → "MusicSliderLabel", "ShopButton" → "ShopCaption".
    paso::Transform* parent = control.transform().parent();
    if (!parent) return nullptr;
    const std::string& name = control.name();
    constexpr std::string_view kButton = "Button";
    // A control named just "Button" keeps its whole name, as its stem would be empty. "ShopButton"
    // has the stem "Shop" and tries "ShopButtonLabel", "ShopCaption" and "ShopLabel" in that
    // order; a sibling without a Text is passed over.
    const std::string stem = name.size() > kButton.size() && name.ends_with(kButton)
                                 ? name.substr(0, name.size() - kButton.size())
                                 : name;
    for (const std::string& beside : {name + "Label", stem + "Caption", stem + "Label"}) {
        paso::Transform* label = parent->Find(beside);
        if (const auto* text = label ? label->gameObject().GetComponent<paso::Text>() : nullptr) return text;
    }
    return nullptr;
}

std::string VoicePrompts::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("on");
    w.Bool(on_);
    w.Key("volume");
    w.Float(volume_);
    w.Key("said");
    w.Int(said_);
    w.Key("lastText");
    w.String(lastText_);
    w.Key("lastClip");
    w.String(lastClip_);
    w.Key("unmatched");
    w.Int(unmatched_);
    const paso::VoiceChannel* channel = Channel();
    w.Key("speaking");
    w.String(Speaking());
    w.Key("started");
    // Taken from the channel, unlike said, which counts accepted requests: without audio this
    // stays 0 while said can grow.
    w.Int(channel ? channel->startedCount() : 0);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
