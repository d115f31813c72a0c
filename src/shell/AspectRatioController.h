#pragma once

#include "platform/Component.h"
#include "platform/Vector3.h"

namespace paso {
class Camera;
}

namespace paso::game {

// Fits the main camera to screens from 4:3 to 21:9: keeps the authored width in view (shrinking
// the view's height on wide screens) or shifts the camera sideways. The screens are authored at
// 16:9, or at 2:1 for screens at least that wide.
class AspectRatioController : public paso::Component {
public:
    struct Fit {
        float orthographicSize = 0.0f;
        paso::Vector3 position;
    };

    // The camera for a screen aspect, from the authored camera position and orthographic size.
    static Fit FitCamera(paso::Vector3 cameraPos, float defaultHeight, float aspect, bool maintainWidth,
                         int adaptPosition);

    bool maintainWidth = true;
    int adaptPosition = 0;
    paso::Vector3 cameraPos;
    float defaultAspectRatio = 0.0f;
    float defaultHeight = 0.0f;
    float defaultWidth = 0.0f;

protected:
    void Start() override;
    // A desktop window can be resized: the camera is fitted again from the authored values.
    void LateUpdate() override;

private:
    void Apply(paso::Camera& camera, float aspect);

    float appliedAspect_ = 0.0f;
};

}  // namespace paso::game
