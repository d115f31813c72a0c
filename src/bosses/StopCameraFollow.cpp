/*
 * Places a trigger line by the camera's half-width and switches off the camera's following when
 * the avatar reaches it.
 */
#include "bosses/StopCameraFollow.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Camera.h"
#include "play/CameraFollow.h"
#include "play/Player.h"

namespace paso::game {

void StopCameraFollow::Start() {
    mainCamera = Camera::Main(engine());
    if (!mainCamera) return;
    const float halfWidth = mainCamera->orthographicSize * mainCamera->aspect();
    transform().SetLocalPosition({position * halfWidth, 0.0f, 0.0f});
}

void StopCameraFollow::OnTriggerEnter2D(Collider2D& other) {
    // Looking through the parents also accepts a collider on one of the avatar's child objects.
    if (!other.gameObject().GetComponentInParent<Player>() || !mainCamera) return;
    if (auto* follow = mainCamera->GetComponent<CameraFollow>()) follow->StopFollowPlayer();
}

}  // namespace paso::game
