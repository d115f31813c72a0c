#pragma once

#include "platform/Component.h"

namespace paso::game {

// The level controller as the pause pop-up sees it: a level scene's controller derives from it, and
// screens without one pause nothing but show the pop-up.
class LevelPauseHandler : public paso::Component {
public:
    // Stops the level's time.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Gives the time scale back before the level is left, so the next screen does not start frozen.
    virtual void Quit() = 0;
    // The level is under way: not paused, and none of its windows (pause, end) is shown.
    virtual bool Running() const = 0;
};

}  // namespace paso::game
