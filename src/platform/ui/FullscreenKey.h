#pragma once

#include "platform/EngineSystem.h"

namespace paso {

// F11 switches the window between fullscreen at the desktop's resolution and its last size, in
// every scene, as desktop games do.
class FullscreenKey : public EngineSystem {
public:
    void AfterRoutines(Engine& engine) override;
};

}  // namespace paso
