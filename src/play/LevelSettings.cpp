/*
 * Controls the engine's time scale, the end windows and the saving of energy. Update reapplies
 * gameSpeed every frame unless isPaused is set, so a zero scale lasts only together with that
 * flag. Pause, GameOver and WinLevel store the avatar's energy before saving, so that the saved
 * profile includes it.
 */
#include "play/LevelSettings.h"

#include "platform/Engine.h"
#include "platform/ui/EventSystem.h"
#include "play/Player.h"

namespace paso::game {

// A window left active in the scene would make Running report false from the start.
void LevelSettings::Start() {
    playerData = engine().FindObjectOfType<PlayerDataController>();
    for (const Ref<GameObject>* window : {&pauseWindow, &gameOverWindow, &emptyEnergyWindow, &winWindow}) {
        if (*window) (*window)->SetActive(false);
    }
}

void LevelSettings::Update() {
    if (!isPaused) engine().time().SetTimeScale(gameSpeed);
    // While the level runs Space is the jump key: a button clicked earlier (the pause button) must
    // not keep the keyboard focus and take the jump as its press.
    if (AnyWindowShown()) return;
    if (auto* events = engine().FindObjectOfType<EventSystem>(); events && events->selectedGameObject()) {
        events->SetSelectedGameObject(nullptr);
    }
}

bool LevelSettings::AnyWindowShown() const {
    for (const Ref<GameObject>* window : {&pauseWindow, &gameOverWindow, &emptyEnergyWindow, &winWindow}) {
        if (*window && (*window)->activeSelf()) return true;
    }
    return false;
}

void LevelSettings::StoreEnergy() {
    const Player* player = engine().FindObjectOfType<Player>();
    if (!player || !playerData) return;
    playerData->UpdateAvatarCurrentEnergy(player->currentEnergy);
}

// The pause window is not shown here, though Resume hides it.
void LevelSettings::Pause() {
    isPaused = true;
    StoreEnergy();
    if (playerData) playerData->SavePlayerData();
    engine().time().SetTimeScale(0.0f);
}

void LevelSettings::Resume() {
    isPaused = false;
    engine().time().SetTimeScale(gameSpeed);
    if (pauseWindow) pauseWindow->SetActive(false);
}

// Without a game-over window nothing is shown or saved, even when the energy has run out.
void LevelSettings::GameOver(bool paused) {
    if (!gameOverWindow) return;
    const Player* player = engine().FindObjectOfType<Player>();
    // Without the avatar (removed by the kill zone) the energy is read from the profile.
    const float energy =
        player ? player->currentEnergy : (playerData ? playerData->GetAvatarCurrentEnergy() : 0.0f);
    // Exactly 1 counts as empty.
    if (energy <= 1.0f && emptyEnergyWindow) {
        emptyEnergyWindow->SetActive(true);
    } else {
        gameOverWindow->SetActive(true);
    }
    // No time scale is set here; true only stops Update from reapplying gameSpeed.
    isPaused = paused;
    StoreEnergy();
    if (playerData) playerData->SavePlayerData();
}

// Unlike the other endings, this one neither stores nor saves the energy.
void LevelSettings::EmptyEnergy() {
    if (!emptyEnergyWindow) return;
    emptyEnergyWindow->SetActive(true);
    isPaused = true;
}

// isPaused stays unchanged, so a running level keeps its speed behind the window.
void LevelSettings::WinLevel() {
    if (!winWindow) return;
    winWindow->SetActive(true);
    StoreEnergy();
    if (playerData) playerData->SavePlayerData();
}

// A pause leaves the scale at 0, which would carry over to whatever runs next on this engine.
void LevelSettings::Quit() { engine().time().SetTimeScale(gameSpeed); }

std::string LevelSettings::Inspect() const {
    return std::string("{\"gameSpeed\":") + std::to_string(gameSpeed) +
           ",\"isPaused\":" + (isPaused ? "true" : "false") + "}";
}

}  // namespace paso::game
