#pragma once

#include <string>

#include "platform/Ref.h"
#include "profile/PlayerDataController.h"
#include "shell/LevelPauseHandler.h"

namespace paso::game {

// The level's session: its game speed, pause and resume, and the three end windows (game over,
// empty energy, level won). Each end and the pause write the avatar's live energy into the profile
// and save it, so what the run spent is kept and never counted twice.
class LevelSettings : public LevelPauseHandler {
public:
    float gameSpeed = 1.0f;
    Ref<GameObject> pauseWindow;
    Ref<GameObject> gameOverWindow;
    Ref<GameObject> emptyEnergyWindow;
    Ref<GameObject> winWindow;
    Ref<PlayerDataController> playerData;
    bool isPaused = false;

    void Pause() override;
    void Resume() override;
    void GameOver(bool paused);
    void EmptyEnergy();
    void WinLevel();
    void Quit() override;
    bool Running() const override { return !isPaused && !AnyWindowShown(); }

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    // The profile's energy follows the avatar's; without an avatar (a kill zone removed it) it is kept.
    void StoreEnergy();
    bool AnyWindowShown() const;
};

}  // namespace paso::game
