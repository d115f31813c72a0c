/*
 * Turns an Escape press into the top bar's own pause call, so key and button take the same path,
 * level pause included.
 */
#include "shell/EscapeOpensPause.h"

#include "platform/Engine.h"
#include "platform/ui/Input.h"
#include "shell/MainCanvasController.h"

namespace paso::game {

void EscapeOpensPause::Update() {
    const paso::Input* input = engine().GetSystem<paso::Input>();
    if (!input || !input->GetKeyDown(paso::Key::Escape)) return;
    MainCanvasController* bar = engine().FindObjectOfType<MainCanvasController>();
    // The button must be visible with all its parents, so a hidden bar ignores the key.
    if (!bar || !bar->pauseButton || !bar->pauseButton->gameObject().activeInHierarchy()) return;
    if (!bar->pauseBoard || bar->pauseBoard->gameObject().activeSelf()) return;
    bar->OnPressedPause();
}

}  // namespace paso::game
