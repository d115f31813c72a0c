/*
 * Slows a Player for as long as its collider stays in the trigger, and sets gravity and run speed
 * to fixed values on exit. The values found on entry are not remembered, so other changes made to
 * them meanwhile are lost.
 */
#include "play/FrictionPuddle.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/Player.h"

namespace paso::game {

void FrictionPuddle::OnTriggerStay2D(Collider2D& other) {
    Player* player = other.gameObject().GetComponentInParent<Player>();
    if (!player || !player->rbd2D) return;
    // An avatar already thrown back to the left is not braked further.
    if (!(player->rbd2D->velocity().x > -3.5f)) return;
    // Friction 2 gives a force of (-6, -16).
    player->rbd2D->AddForce({friction * -3.0f, friction * -8.0f});
    player->rbd2D->SetGravityScale(kWadingGravity);
    player->runSpeed = kWadingSpeed;
}

void FrictionPuddle::OnTriggerExit2D(Collider2D& other) {
    Player* player = other.gameObject().GetComponentInParent<Player>();
    if (!player || !player->rbd2D) return;
    player->rbd2D->SetGravityScale(kNormalGravity);
    player->runSpeed = kLeavingSpeed;
}

}  // namespace paso::game
