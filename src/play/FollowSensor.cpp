/*
 * Looks up the main camera at start; when a collider belonging to a Player enters, it tells that
 * camera's CameraFollow to begin, ignoring other colliders.
 */
#include "play/FollowSensor.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Camera.h"
#include "play/CameraFollow.h"
#include "play/Player.h"

namespace paso::game {

void FollowSensor::Start() { mainCamera = Camera::Main(engine()); }

void FollowSensor::OnTriggerEnter2D(Collider2D& other) {
    if (!mainCamera || !other.gameObject().GetComponentInParent<Player>()) return;
    auto* follow = mainCamera->GetComponent<CameraFollow>();
    if (follow) follow->StartFollowPlayer();
}

}  // namespace paso::game
