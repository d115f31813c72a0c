/*
 * Counts the players present when one wakes: with more than one, the waking one destroys its
 * object and starts no music.
 */
#include "shell/MusicPlayer.h"

#include "platform/Engine.h"
#include "platform/ui/AudioSystem.h"

namespace paso::game {

void MusicPlayer::Awake() {
    const bool copy = engine().FindObjectsOfType<MusicPlayer>().size() > 1;
    if (copy) engine().Destroy(gameObject());
    engine().DontDestroyOnLoad(gameObject());
    if (copy) return;
    if (auto* audio = engine().GetSystem<paso::AudioSystem>()) audio->PlayMusic(clip);
}

}  // namespace paso::game
