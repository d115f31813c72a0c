/*
 * Runs Rodiri's battle as a ring of routines, each starting the next: StartBattle walks in and
 * starts Fire, Fire chooses attacks until enough have been made, then DashAttack crosses the arena
 * and ReturnFromDash starts StartBattle again. Shots and summons run beside Fire as routines of
 * their own and report back through the two counters. BattleOver breaks the ring, in Fire or after
 * a dash.
 */
#include "bosses/Rodiri.h"

#include "platform/Engine.h"
#include "platform/Wait.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "play/Enemy.h"

namespace paso::game {

Routine Rodiri::StartBattle() {
    while (rodiriBaseTransform &&
           transform().position().x > rodiriBaseTransform->transform().localPosition().x) {
        transform().Translate({-kWalkSpeed * time().deltaTime(), 0.0f, 0.0f});
        co_await NextFrame{};
    }
    co_await WaitSeconds{2.0f};
    StartRoutine(Fire());
}

Routine Rodiri::Fire() {
    for (;;) {
        if (BattleOver()) co_return;
        const int r = DrawOneToTen();
        // Each shot makes the next one less likely. At 4, draws 5 to 10 shoot (6 in 10); after one
        // shot the threshold is 5 and only 6 to 10 do. At 10 no draw is higher, so a summon is
        // certain, and it sets the threshold back to 4.
        if (customRandom < r) {
            ++customRandom;
            StartRoutine(SpawnProjectile());
        } else {
            customRandom = 4;
            StartRoutine(SpawnEnemy());
        }
        // The attack started above counts itself after at most 0.6 seconds, so with the default
        // fireRate of 2 the test below already includes it.
        co_await WaitSeconds{fireRate};
        if (projectileCounter > 2 || enemyCounter > 4) {
            projectileCounter = 0;
            enemyCounter = 0;
            if (anim) anim->SetTrigger("DashAttack");
            co_await WaitSeconds{1.0f};
            StartRoutine(DashAttack());
            // This loop must end here: the walk-in after the dash starts a new Fire, and two loops
            // would attack at once.
            co_return;
        }
    }
}

Routine Rodiri::SpawnProjectile() {
    // The last origin is where enemies appear, never a gun's.
    const int origins = static_cast<int>(projectileOrigin.size());
    // The upper bound is exclusive, so three origins give 0 or 1. The max keeps the range from
    // being empty with one origin or none, and k is then 0.
    const int k = random.Range(0, std::max(origins - 1, 1));
    if (k == 0) {
        if (anim) anim->SetTrigger("GunAttackDown");
        co_await WaitSeconds{0.1f};
    } else {
        if (anim) anim->SetTrigger("GunAttackUp");
        co_await WaitSeconds{0.6f};
    }
    if (projectile.empty() || !projectile[0]) co_return;
    const std::size_t at = static_cast<std::size_t>(k);
    // A missing origin falls back to Rodiri's own position.
    const Vector3 from = at < projectileOrigin.size() && projectileOrigin[at]
                             ? projectileOrigin[at]->transform().position()
                             : transform().position();
    GameObject& shot = Spawn(projectile[0], from);
    if (auto* body = shot.GetComponent<Rigidbody2D>()) body->SetVelocity({-kShotSpeed, 0.0f});
    ++projectileCounter;
}

Routine Rodiri::SpawnEnemy() {
    if (anim) anim->SetTrigger("SpawnEnemy");
    co_await WaitSeconds{0.3f};
    // Without an enemy template nothing appears and the counter stays as it was, so the attempt
    // does not bring the dash nearer.
    if (projectile.size() < 2 || !projectile[1]) co_return;
    const Vector3 from = projectileOrigin.size() > 2 && projectileOrigin[2]
                             ? projectileOrigin[2]->transform().position()
                             : transform().position();
    GameObject& made = Spawn(projectile[1], from);
    if (auto* enemy = made.GetComponent<Enemy>()) enemy->SetSpeed(50.0f);
    ++enemyCounter;
}

Routine Rodiri::DashAttack() {
    // A missing dash marker ends the loop at once, and the turn and return still follow.
    while (rodiriDashTransform && transform().position().x > rodiriDashTransform->transform().position().x) {
        transform().Translate({-kDashSpeed * time().deltaTime(), 0.0f, 0.0f});
        co_await NextFrame{};
    }
    Mirror();
    ReturnFromDash();
}

void Rodiri::ReturnFromDash() {
    // Over a fallen avatar Rodiri stays where the dash ended, still turned round.
    if (BattleOver()) return;
    if (rodiriOriginTransform) {
        const Vector3 at = transform().position();
        transform().SetPosition({rodiriOriginTransform->transform().localPosition().x, at.y, at.z});
    }
    // Undoes the turn made at the end of the dash. Mirror flips the sign of x, so its calls must
    // come in pairs for Rodiri to walk in facing its first way.
    Mirror();
    StartRoutine(StartBattle());
}

void Rodiri::Mirror() {
    for (Transform* t : {rodiriCanvas ? &rodiriCanvas->transform() : nullptr, &transform()}) {
        if (!t) continue;
        Vector3 s = t->localScale();
        s.x = -s.x;
        t->SetLocalScale(s);
    }
}

void Rodiri::CountWin(PlayerDataController& profile) { profile.UpdateMedalConditionBeatedRodiri(); }

std::string Rodiri::Inspect() const {
    std::string out = BossController::Inspect();
    // Removes the base text's closing brace so that more fields can follow.
    out.pop_back();
    return out + ",\"projectileCounter\":" + std::to_string(projectileCounter) +
           ",\"enemyCounter\":" + std::to_string(enemyCounter) +
           ",\"mirrored\":" + (transform().localScale().x < 0.0f ? "true" : "false") + "}";
}

}  // namespace paso::game
