/*
 * Reads the saved volume at each click, so a moved slider counts at once; with nothing saved it
 * plays at full volume, and without an audio system it stays silent.
 */
#include "shell/ButtonClickSound.h"

#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AudioSystem.h"
#include "shell/MusicControl.h"

namespace paso::game {

void ButtonClickSound::OnPointerClick(const paso::PointerEventData&) {
    auto* audio = engine().GetSystem<paso::AudioSystem>();
    if (!audio) return;
    audio->PlayClipAtPoint(clip, transform().position(),
                           paso::SettingsStore::GetFloat(MusicControl::kSoundVol, 1.0f));
}

}  // namespace paso::game
