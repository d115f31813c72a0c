#pragma once

#include "shell/TopBarController.h"

namespace paso::game {

// The top bar of the home screen: counters and the settings button, with the settings pop-up below
// the "RoadCanvas" object.
class HomeCanvasController : public TopBarController {
public:
    static constexpr const char* kCanvasName = "RoadCanvas";

protected:
    void Start() override;
};

}  // namespace paso::game
