#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

class CameraScaler;

// Eases the camera's view to a zoom (an orthographic size), fitted to the screen's shape by the
// CameraScaler on the same object.
class CameraZoom : public Component {
public:
    float zoom = 6.0f;
    float smoothSpeed = 2.0f;
    Ref<Camera> mainCamera;
    Ref<CameraScaler> cameraScaler;

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace paso::game
