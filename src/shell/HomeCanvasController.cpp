/*
 * Fills the home bar's counters and replaces the settings button's listeners with its own, so a
 * repeated start cannot open the pop-up twice per click.
 */
#include "shell/HomeCanvasController.h"

#include "platform/Engine.h"

namespace paso::game {

void HomeCanvasController::Start() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    FindSettingsBoard(kCanvasName);
    SetCoins();
    SetGems();
    if (paso::Button* b = settingsButton.Get()) {
        b->onClick.RemoveAllListeners();
        // Checked at click time, so a listener that outlives the bar does nothing.
        const paso::Ref<HomeCanvasController> self(this);
        b->onClick.AddListener([self] {
            if (self) self->OnPressedSettings();
        });
    }
    TakeSettingsControls();
}

}  // namespace paso::game
