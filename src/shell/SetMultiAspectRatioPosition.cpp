/*
 * Rescales the authored x once at start: x 3, aspect 2, orthographic size 5 and reference 8 give
 * 3.75; y and z become 0.
 */
#include "shell/SetMultiAspectRatioPosition.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"

namespace paso::game {

void SetMultiAspectRatioPosition::Start() {
    paso::Camera* camera = paso::Camera::Main(engine());
    if (!camera || widthReference == 0.0f) return;
    const float x = transform().localPosition().x;
    transform().SetLocalPosition(
        {x * camera->aspect() * camera->orthographicSize / widthReference, 0.0f, 0.0f});
}

}  // namespace paso::game
