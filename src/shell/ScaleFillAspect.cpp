#include "shell/ScaleFillAspect.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"

namespace paso::game {

void ScaleFillAspect::Start() {
    paso::Camera* camera = paso::Camera::Main(engine());
    if (!camera) return;
    const float h = 2.0f * camera->orthographicSize;
    const float w = camera->aspect() * h;
    // The background's sprite is authored one world unit square, so its scale is its size in the view.
    transform().SetLocalScale({w, h, 0.0f});
}

}  // namespace paso::game
