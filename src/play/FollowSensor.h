#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

// A trigger area that starts the camera following the avatar gently: the camera stays still until
// the avatar runs into it, then catches up with a ramping follow rate.
class FollowSensor : public Component {
public:
    Ref<Camera> mainCamera;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;
};

}  // namespace paso::game
