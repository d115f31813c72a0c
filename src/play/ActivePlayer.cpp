/*
 * Gives an avatar entering the trigger its movement, jump and attack.
 */
#include "play/ActivePlayer.h"

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "play/Player.h"

namespace paso::game {

void ActivePlayer::OnTriggerEnter2D(Collider2D& other) {
    Player* player = other.gameObject().GetComponentInParent<Player>();
    if (!player) return;
    // Removing the box keeps this trigger from firing again; other colliders are ignored before
    // this point.
    if (auto* box = GetComponent<BoxCollider2D>()) engine().Destroy(*box);
    player->canMove = true;
    player->canJump = true;
    player->canAttack = true;
}

}  // namespace paso::game
