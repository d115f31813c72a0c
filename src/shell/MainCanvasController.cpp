/*
 * Runs the top bar of a screen: it finds the pop-ups, shows at most one of three buttons and
 * passes pause, resume and quit on to the level. The level controller is looked up at each call
 * and may be absent, in which case only the pop-ups and scene changes happen.
 */
#include "shell/MainCanvasController.h"

#include "platform/Engine.h"
#include "shell/LevelPauseHandler.h"

namespace paso::game {

namespace {

void ShowButton(const paso::Ref<paso::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void MainCanvasController::Start() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    scenesController = engine().FindObjectOfType<ScenesController>();
    // The true arguments include switched-off objects, since a closed pop-up is inactive.
    if (paso::GameObject* canvas = engine().Find(kCanvasName, true)) {
        settingsBoard = canvas->GetComponentInChildren<PopUpSettings>(true);
        pauseBoard = canvas->GetComponentInChildren<PopUpPause>(true);
        for (RepositionButtonObject* r : canvas->GetComponentsInChildren<RepositionButtonObject>(true)) {
            if (r->gameObject().name() == kResumeButtonName) repositionResume = r;
            if (r->gameObject().name() == kQuitButtonName) repositionQuit = r;
        }
    }
    ShowOneButton();
    SetCoins();
    SetGems();
    WireButtons();
    TakeSettingsControls();
}

// Settings wins over home and home over pause: with home and pause both set, only home shows. With
// no flag set, all three are hidden.
void MainCanvasController::ShowOneButton() {
    const bool settings = isSettingsButtonActive;
    const bool home = !settings && isHomeButtonActive;
    const bool pause = !settings && !home && isPauseButtonActive;
    ShowButton(settingsButton, settings);
    ShowButton(homeButton, home);
    ShowButton(pauseButton, pause);
}

// Old listeners are cleared first, so wiring again does not run an action twice.
void MainCanvasController::WireButtons() {
    const paso::Ref<MainCanvasController> self(this);
    if (paso::Button* b = settingsButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (self) self->OnPressedSettings();
        });
    }
    if (paso::Button* b = homeButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (self && self->scenesController) self->scenesController->Load(ScenesController::kHomeScreen);
        });
    }
    if (paso::Button* b = pauseButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (self) self->OnPressedPause();
        });
    }
}

void MainCanvasController::OnPressedPause() {
    if (pauseBoard) pauseBoard->Show();
    if (auto* level = engine().FindObjectOfType<LevelPauseHandler>()) level->Pause();
}

// Leaving the app pauses a running level; coming back does not resume it, so the player does so
// from the pop-up. The Running check keeps a level that is already paused or finished from being
// paused again.
void MainCanvasController::OnApplicationPause(bool paused) {
    if (!paused || !isPauseButtonActive) return;
    auto* level = engine().FindObjectOfType<LevelPauseHandler>();
    if (level && level->Running()) OnPressedPause();
}

void MainCanvasController::OnResume() {
    if (pauseBoard) pauseBoard->Hide();
    if (repositionResume) repositionResume->OnClick();
    if (auto* level = engine().FindObjectOfType<LevelPauseHandler>()) level->Resume();
}

void MainCanvasController::OnQuitGame() {
    if (repositionQuit) repositionQuit->OnClick();
    // The level gives the time scale back before the roadmap is loaded, or that screen would start
    // frozen.
    if (auto* level = engine().FindObjectOfType<LevelPauseHandler>()) level->Quit();
    if (scenesController) scenesController->Load(ScenesController::kRoadmapScreen);
}

void MainCanvasController::BackToHome() {
    if (scenesController) scenesController->Load(ScenesController::kHomeScreen);
}

// Settings values are updated before the pop-up begins to hide.
void MainCanvasController::OnColseSettings() {
    UpdateSettingsValues();
    if (settingsBoard) settingsBoard->TriggerHideAnim();
}

void MainCanvasController::ActiveLowEnergyWindow() {
    if (lowEnergyWindow) lowEnergyWindow->SetActive(true);
}

}  // namespace paso::game
