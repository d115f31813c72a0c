/*
 * Moves a bomb with the ground and settles what it meets first. A dead collider removes it without
 * particles, while the avatar or the boss's body takes its damage and makes it burst. With no
 * MoveTracker found at the start, it stays where it is.
 */
#include "bosses/ZorarizBomb.h"

#include "bosses/Boss.h"
#include "bosses/Zorariz.h"
#include "bosses/ZorarizAttack.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "play/DeadCollider.h"
#include "play/MoveTracker.h"
#include "play/Player.h"

namespace paso::game {

void ZorarizBomb::Start() { moveTracker_ = engine().FindObjectOfType<MoveTracker>(); }

void ZorarizBomb::Update() {
    if (isMoving && moveTracker_)
        transform().Translate({-moveTracker_->platformSpeed * time().deltaTime(), 0.0f, 0.0f});
}

void ZorarizBomb::OnTriggerEnter2D(Collider2D& other) {
    // One bomb can touch several colliders before its destruction takes effect; this keeps it from
    // dealing damage twice.
    if (gameObject().IsMarkedForDestroy()) return;
    GameObject& body = other.gameObject();
    if (body.GetComponentInParent<DeadCollider>()) {
        engine().Destroy(gameObject());
        return;
    }
    if (Player* player = body.GetComponent<Player>()) {
        player->Stunt(stuntTime);
        player->DrainEnergy(damage);
        const Vector2 knock =
            transform().position().x > player->transform().position().x ? launchPower * -1.0f : launchPower;
        player->Hit(knock);
        Burst();
        return;
    }
    // The strike area clears bombs itself; only Zorariz's body takes the hit.
    if (body.GetComponent<ZorarizAttack>()) return;
    // This parent search would also find the boss from a strike area placed beneath it, so that
    // test has to come first.
    Zorariz* zorariz = body.GetComponentInParent<Zorariz>();
    if (!zorariz) return;
    if (Boss* boss = zorariz->GetComponent<Boss>()) boss->TakeDamage(damage);
    Burst();
}

void ZorarizBomb::Burst() {
    if (bombParticle) engine().Instantiate(bombParticle, transform().position());
    engine().Destroy(gameObject());
}

}  // namespace paso::game
