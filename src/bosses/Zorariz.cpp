/*
 * Runs a boss fight as a handover between routines and animation events. StartBattle walks the
 * boss in and starts Fire, which triggers short throws; their events call SpawnEnemy, whose two
 * counters tell Fire when to trigger the long throw and end. That throw's event calls SodaRain,
 * which starts Fire again after a pause through PrepareFire. A collision with the avatar stops all
 * of this until ReturnToFire resumes it.
 */
#include "bosses/Zorariz.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "play/Enemy.h"
#include "play/Player.h"

namespace paso::game {

Routine Zorariz::StartBattle() {
    // Without a base object the walk is skipped and only the wait remains.
    while (zorarizBaseTransform &&
           transform().position().x < zorarizBaseTransform->transform().localPosition().x) {
        transform().Translate({kWalkSpeed * time().deltaTime(), 0.0f, 0.0f});
        co_await NextFrame{};
    }
    co_await WaitSeconds{3.0f};
    StartRoutine(Fire());
}

Routine Zorariz::Fire() {
    for (;;) {
        if (BattleOver()) co_return;
        if (anim) anim->SetTrigger("ShootShort");
        co_await WaitSeconds{fireRate};
        // The counters are read after the wait, so a throw whose event came during it already
        // counts. With 2 bombs and 5 enemies the loop goes on; a third bomb ends it.
        if (bombCounter < 3 && enemyCounter < 6) continue;
        bombCounter = 0;
        enemyCounter = 0;
        if (anim) anim->SetTrigger("ShootLong");
        co_return;
    }
}

void Zorariz::SpawnEnemy() {
    if (isDead) return;
    const Vector3 at = enemySpawnPoint ? enemySpawnPoint->transform().position() : transform().position();
    const int r = DrawOneToTen();
    // Every enemy makes a bomb likelier, and a bomb makes the next one rarer. At 9 only a draw
    // above 9 lays a bomb; after three enemies the bar is 6 and a 7 is enough.
    if (customRandom < r) {
        customRandom = 9;
        if (!projectiles.empty() && projectiles[0]) Spawn(projectiles[0], at);
        ++bombCounter;
        return;
    }
    --customRandom;
    const std::size_t k = static_cast<std::size_t>(random.Range(1, 3));
    if (k < projectiles.size() && projectiles[k]) {
        GameObject& made = Spawn(projectiles[k], at);
        // As the throw was authored; the enemy takes its own scale back when it starts.
        made.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
        if (auto* enemy = made.GetComponent<Enemy>()) {
            enemy->SetEnemyType(EnemyType::Zombie);
            enemy->SetSpeed(50.0f);
        }
    }
    // Counts even when no template was there to spawn, so Fire still reaches its long throw.
    ++enemyCounter;
}

void Zorariz::ShuffleList(std::vector<Template>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        // Range has to leave out its upper bound here, because n is one past the last index.
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(random.Range(i, n))]);
    }
}

void Zorariz::SodaRain() {
    if (isDead) return;
    ShuffleList(rainedPlatforms);
    for (std::size_t i = 0; i < 3 && i < rainedPlatforms.size(); ++i) {
        if (!rainedPlatforms[i]) continue;
        GameObject& platform = sodaPlatforms
                                   ? engine().Instantiate(rainedPlatforms[i], sodaPlatforms->transform())
                                   : engine().Instantiate(rainedPlatforms[i], {});
        // Places go by index, at 40, 80 and 120; an empty entry leaves its place bare.
        platform.transform().SetPosition({kRainSpacing * static_cast<float>(i + 1), 0.0f, 0.0f});
    }
    StartRoutine(PrepareFire(kRainPause));
}

Routine Zorariz::PrepareFire(float time) {
    co_await WaitSeconds{time};
    StartRoutine(Fire());
}

void Zorariz::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject().GetComponent<Player>() || isAttacking || BattleOver()) return;
    isAttacking = true;
    // The strike interrupts everything: the attack loop, a rest after the rain, the approach.
    StopAllRoutines();
    if (anim) {
        anim->SetBool("isAttacking", true);
        anim->SetTrigger("MeleeAttack");
    }
}

void Zorariz::Attack() {
    if (isDead) return;
    StartRoutine(OnAttack());
    if (hitParticle && hitParticlePos) engine().Instantiate(hitParticle, hitParticlePos->transform());
}

Routine Zorariz::OnAttack() {
    if (attackCollider) attackCollider->SetActive(true);
    co_await WaitSeconds{0.1f};
    if (attackCollider) attackCollider->SetActive(false);
}

void Zorariz::ReturnToFire() {
    if (isDead) return;
    isAttacking = false;
    if (anim) anim->SetBool("isAttacking", false);
    Log::Info("f");
    StartRoutine(PrepareFire(kStrikePause));
}

void Zorariz::FixedUpdate() {
    // The walk in StartBattle moves the transform itself, so clearing the velocity does not hold
    // it back.
    if (rbd) rbd->SetVelocity({0.0f, 0.0f});
}

void Zorariz::CountWin(PlayerDataController& profile) { profile.UpdateMedalConditionBeatedZorariz(); }

std::string Zorariz::Inspect() const {
    std::string out = BossController::Inspect();
    // Drops the closing brace of the base's JSON object so that more fields can follow.
    out.pop_back();
    return out + ",\"isAttacking\":" + (isAttacking ? "true" : "false") +
           ",\"bombCounter\":" + std::to_string(bombCounter) +
           ",\"enemyCounter\":" + std::to_string(enemyCounter) + "}";
}

}  // namespace paso::game
