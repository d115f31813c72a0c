/*
 * Places itself by the camera's width, and on contact clears the avatar's control flags and winds
 * down its run.
 */
#include "play/DisablePlayer.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Camera.h"
#include "play/Player.h"

namespace paso::game {

void DisablePlayer::Awake() {
    if (!mainCamera) mainCamera = Camera::Main(engine());
    if (!mainCamera) return;
    // Half the view's width is size times aspect, so a size of 6 at 16:9 gives x = -5.33.
    transform().SetLocalPosition({-0.5f * mainCamera->orthographicSize * mainCamera->aspect(), 0.0f, 0.0f});
}

void DisablePlayer::OnTriggerEnter2D(Collider2D& other) {
    Player* player = other.gameObject().GetComponentInParent<Player>();
    if (!player) return;
    player->canMove = false;
    player->canJump = false;
    player->canAttack = false;
    player->StopMoving(2.0f);
}

}  // namespace paso::game
