/*
 * Each frame presses the button on its object at most once, even when several of the named virtual
 * buttons go down together.
 */
#include "platform/ui/ButtonShortcut.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"

namespace paso {

void ButtonShortcut::Update() {
    const Input* input = engine().GetSystem<Input>();
    Button* button = GetComponent<Button>();
    if (!input || !button) return;
    for (const std::string& name : buttonNames) {
        if (input->GetButtonDown(name)) {
            button->Press();
            return;
        }
    }
}

}  // namespace paso
