#include "play/AttackCollider.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "play/Enemy.h"
#include "play/Player.h"

namespace paso::game {

void AttackCollider::OnTriggerEnter2D(Collider2D& other) {
    Enemy* enemy = other.gameObject().GetComponentInParent<Enemy>();
    // A dying enemy is flung through the area: it was paid for once already.
    if (!enemy || enemy->isDead) return;
    enemy->Die();
    if (player) player->AddAttackEnergy(enemy->attackEnergyGained);
}

}  // namespace paso::game
