#include "platform/ui/FullscreenKey.h"

#include "platform/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Renderer.h"

namespace paso {

// After the routines rather than at the frame's start: by then Input has read the frame's keys
// whatever order the systems were added in.
void FullscreenKey::AfterRoutines(Engine& engine) {
    const Input* input = engine.GetSystem<Input>();
    if (!input || !input->GetKeyDown(Key::F11)) return;
    if (Renderer* renderer = engine.GetSystem<Renderer>()) renderer->SetFullscreen(!renderer->fullscreen());
}

}  // namespace paso
