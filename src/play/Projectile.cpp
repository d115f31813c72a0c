/*
 * A hit stuns, knocks back and drains the Player found on the collider or its parents, then
 * destroys the shot.
 */
#include "play/Projectile.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "play/Player.h"

namespace paso::game {

void Projectile::Start() { engine().Destroy(gameObject(), 3.2f); }

void Projectile::OnTriggerEnter2D(Collider2D& other) {
    Player* player = other.gameObject().GetComponentInParent<Player>();
    // A shot already marked for destruction is skipped, so it hurts once.
    if (!player || gameObject().IsMarkedForDestroy()) return;
    player->Stunt(stuntTime);
    player->Hit(launchPower * static_cast<float>(direction));
    player->DrainEnergy(attackForce);
    engine().Destroy(gameObject());
}

}  // namespace paso::game
