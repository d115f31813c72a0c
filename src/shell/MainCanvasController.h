#pragma once

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "shell/PopUpPause.h"
#include "shell/RepositionButtonObject.h"
#include "shell/ScenesController.h"
#include "shell/TopBarController.h"

namespace paso::game {

// The top bar of the game screens (roadmap, museum, levels): counters, one of the settings, home or
// pause buttons, and the settings and pause pop-ups below the "MainCanvas" object.
class MainCanvasController : public TopBarController {
public:
    static constexpr const char* kCanvasName = "MainCanvas";
    static constexpr const char* kResumeButtonName = "ResumeButton";
    static constexpr const char* kQuitButtonName = "QuitButton";

    void OnPressedPause();
    void OnResume();
    void OnQuitGame();
    void BackToHome();
    // "Colse": spelled so on purpose (docs/architecture.md, glossary).
    void OnColseSettings();
    void ActiveLowEnergyWindow();

    // Set when authored. Of the three flags the first one set picks the single button shown.
    paso::Ref<paso::Button> homeButton;
    paso::Ref<paso::Button> pauseButton;
    bool isSettingsButtonActive = false;
    bool isHomeButtonActive = false;
    bool isPauseButtonActive = false;
    paso::Ref<paso::GameObject> lowEnergyWindow;

    // Found at run time.
    paso::Ref<ScenesController> scenesController;
    paso::Ref<PopUpPause> pauseBoard;
    paso::Ref<RepositionButtonObject> repositionResume;
    paso::Ref<RepositionButtonObject> repositionQuit;

protected:
    void Start() override;
    // A level left for the background waits behind its pause pop-up: coming back, the child finds it
    // paused instead of running on into a gap before they have looked.
    void OnApplicationPause(bool paused) override;

private:
    void ShowOneButton();
    void WireButtons();
};

}  // namespace paso::game
