/*
 * Binds four named animation events to methods that pass each one on to the boss controller.
 */
#include "bosses/ZorarizAnimFunctions.h"

#include "bosses/Zorariz.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"

namespace paso::game {

void ZorarizAnimFunctions::Start() {
    auto* animator = GetComponent<Animator>();
    // With no Animator on this same object, no event is bound and none is passed on.
    if (!animator) return;
    animator->BindEvent("SodaRain", *this, [this] { SodaRain(); });
    animator->BindEvent("SpawnEnemy", *this, [this] { SpawnEnemy(); });
    animator->BindEvent("Attack", *this, [this] { Attack(); });
    animator->BindEvent("ReturnToFire", *this, [this] { ReturnToFire(); });
}

void ZorarizAnimFunctions::SodaRain() {
    // The reference is tested at each event, not when binding, so it may be filled in after Start.
    if (zorariz) zorariz->SodaRain();
}

void ZorarizAnimFunctions::SpawnEnemy() {
    if (zorariz) zorariz->SpawnEnemy();
}

void ZorarizAnimFunctions::Attack() {
    if (zorariz) zorariz->Attack();
}

void ZorarizAnimFunctions::ReturnToFire() {
    if (zorariz) zorariz->ReturnToFire();
}

}  // namespace paso::game
