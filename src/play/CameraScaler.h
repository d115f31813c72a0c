#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

// Fits the camera to the screen's shape when created: on a screen narrower than the reference aspect
// it widens the view until it shows the reference width; on a wider screen the view keeps its height
// and shows more at the sides.
class CameraScaler : public Component {
public:
    float referenceHeightSize = 6.0f;
    // Width : height.
    Vector2 referenceAspectRatio{16.0f, 9.0f};
    Ref<Camera> mainCamera;
    float resizeFactor = 1.0f;

    float GetCameraResize() const { return resizeFactor; }
    // How much larger than authored an orthographic size must be to show the reference width on a
    // screen of this aspect (1 on screens at least as wide as the reference).
    float WidthFit(float aspect) const;

    std::string Inspect() const override;

protected:
    void Awake() override;
};

}  // namespace paso::game
