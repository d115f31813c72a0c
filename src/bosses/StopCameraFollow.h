#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

// A line a number of half screen-widths right of its parent: when the avatar crosses it the camera
// stops following, so the arena stays in view while the avatar runs in place.
class StopCameraFollow : public Component {
public:
    Ref<Camera> mainCamera;
    // In half screen-widths.
    float position = 0.0f;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;
};

}  // namespace paso::game
