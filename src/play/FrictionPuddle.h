#pragma once

#include "platform/Component.h"

namespace paso::game {

// A sticky puddle: while the avatar wades through it, it is pressed down and braked and runs slower;
// leaving it gives back the normal gravity and a brisk run.
class FrictionPuddle : public Component {
public:
    float friction = 2.0f;

    static constexpr float kWadingGravity = 10.0f;
    static constexpr float kNormalGravity = 6.0f;
    static constexpr float kWadingSpeed = 41.0f;
    static constexpr float kLeavingSpeed = 55.0f;

    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace paso::game
