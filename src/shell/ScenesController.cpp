/*
 * Switches scenes by name, remembering the one being left and running the medal check before the
 * museum loads.
 */
#include "shell/ScenesController.h"

#include "platform/Engine.h"
#include "platform/Json.h"

namespace paso::game {

void ScenesController::Awake() {
    if (isInit) return;
    // Inactive too: the museum's evaluator may wait switched off under the persistent holder.
    medalsHandler = engine().FindObjectOfType<MedalsCheck>(true);
    isInit = true;
}

void ScenesController::Load(std::string sceneName) {
    // Taken from the engine and not from currentScene, which misses scenes loaded without this
    // controller, as the title screen does with the home screen.
    previousScene = engine().sceneName();
    currentScene = std::move(sceneName);
    if (currentScene == kMuseumScreen) {
        // Without an evaluator the museum still loads.
        if (MedalsCheck* medals = medalsHandler.Get()) medals->CheckCondition();
    }
    engine().LoadScene(currentScene);
}

std::string ScenesController::Inspect() const {
    paso::JsonWriter writer;
    writer.BeginObject();
    writer.Key("currentScene");
    writer.String(currentScene);
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
