/*
 * Binds the animator's events at start, so that the animation sets the moment of each throw and
 * swipe.
 */
#include "bosses/ViviredAnim.h"

#include "bosses/Vivired.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"

namespace paso::game {

void ViviredAnim::Start() {
    auto* animator = GetComponent<Animator>();
    if (!animator) return;
    animator->BindEvent("SpawnGoodBomb", *this, [this] { SpawnGoodBomb(); });
    animator->BindEvent("SpawnBadBomb", *this, [this] { SpawnBadBomb(); });
    animator->BindEvent("Attack", *this, [this] {
        // Started on Vivired rather than here, so the swipe is among the routines that its defeat
        // stops.
        if (vivired && !vivired->isDead) vivired->StartRoutine(vivired->Attack());
    });
}

void ViviredAnim::SpawnGoodBomb() {
    if (vivired) vivired->SpawnGoodBomb();
}

void ViviredAnim::SpawnBadBomb() {
    if (vivired) vivired->SpawnBadBomb();
}

}  // namespace paso::game
