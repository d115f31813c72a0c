#include "shell/MusicPlayer.h"

#include "platform/Engine.h"

void MusicPlayer::Awake() {
    if (engine().FindObjectsOfType<MusicPlayer>().size() > 1) engine().Destroy(gameObject());
    engine().DontDestroyOnLoad(gameObject());
}
