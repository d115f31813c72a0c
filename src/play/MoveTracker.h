#pragma once

#include "platform/Component.h"

namespace paso::game {

// A reference frame that slides left at a steady speed: boss stages scroll their scenery and
// hazards with it, and a dead avatar is attached to it so it drifts away with the stage.
class MoveTracker : public Component {
public:
    // Units per second.
    float platformSpeed = 0.0f;

    void SetSpeed(float speed) { platformSpeed = speed; }
    float GetSpeed() const { return platformSpeed; }

protected:
    void Update() override;
};

}  // namespace paso::game
