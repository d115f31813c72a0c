/*
 * Sorts what enters the strike area: enemies and bombs are destroyed, while the avatar is stunned,
 * drained and launched.
 */
#include "bosses/ZorarizAttack.h"

#include "bosses/ZorarizBomb.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Collider2D.h"
#include "play/Enemy.h"
#include "play/Player.h"

namespace paso::game {

void ZorarizAttack::OnTriggerEnter2D(Collider2D& other) {
    GameObject& body = other.gameObject();
    Component* own = body.GetComponentInParent<Enemy>();
    if (!own) own = body.GetComponentInParent<ZorarizBomb>();
    if (own) {
        // The search goes up through the parents, so several colliders can lead to one owner; the
        // mark keeps it from being destroyed twice.
        if (!own->gameObject().IsMarkedForDestroy()) engine().Destroy(own->gameObject());
        Log::Info("ENEM");
        return;
    }
    Player* player = body.GetComponent<Player>();
    if (!player) return;
    player->Stunt(stuntTime);
    player->DrainEnergy(damage);
    player->Hit(launchPower);
}

}  // namespace paso::game
