#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

// Keeps its object at the camera's x and/or y every frame (a sky that always fills the view).
class FollowCamera : public Component {
public:
    bool xTracking = true;
    bool yTracking = true;
    Ref<Camera> mainCamera;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace paso::game
