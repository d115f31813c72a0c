/*
 * Waits out the delay in a routine, then loads the title screen; when no ScenesController is
 * found, nothing loads.
 */
#include "scenes/StartScreenFlow.h"

#include "platform/Engine.h"
#include "platform/Wait.h"
#include "shell/ScenesController.h"

void StartScreenFlow::Start() { StartRoutine(OpenTitle(delay)); }

paso::Routine StartScreenFlow::OpenTitle(float seconds) {
    co_await paso::WaitSeconds{seconds};
    if (auto* scenes = engine().FindObjectOfType<ScenesController>()) scenes->Load(ScenesController::kTitleScreen);
}
