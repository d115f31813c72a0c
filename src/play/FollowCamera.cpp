/*
 * Copies the camera's x and y onto the object each frame; an axis switched off keeps its own
 * value, while z becomes 0.
 */
#include "play/FollowCamera.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"

namespace paso::game {

void FollowCamera::Start() { mainCamera = Camera::Main(engine()); }

void FollowCamera::Update() {
    if (!mainCamera) return;
    const Vector3 camera = mainCamera->transform().position();
    const Vector3 own = transform().position();
    transform().SetPosition({xTracking ? camera.x : own.x, yTracking ? camera.y : own.y, 0.0f});
}

}  // namespace paso::game
