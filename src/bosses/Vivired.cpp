/*
 * Runs Vivired's battle as two linked cycles. StartBattle flies to the base and starts Fire, which
 * summons enemies or triggers a throwing animation whose events come back as SpawnGoodBomb or
 * SpawnBadBomb. Hit sets isAngry, which ends Fire, and leads through a pause and a descent to the
 * wind waves; the last step clears the flag and starts StartBattle again.
 */
#include "bosses/Vivired.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/ui/Animator.h"
#include "play/Enemy.h"

namespace paso::game {

namespace {

// With Vivired's own transform as fallback, a missing point means no distance to cover, so the
// flight loops end at once.
Vector3 PositionOf(const Ref<GameObject>& point, const Transform& fallback) {
    return point ? point->transform().position() : fallback.position();
}

}  // namespace

void Vivired::FlyTowards(Vector3 target) {
    const Vector3 at = transform().position();
    const Vector2 way{target.x - at.x, target.y - at.y};
    const float length = way.Magnitude();
    // Already on the target: dividing by a zero length would spoil the position.
    if (length <= 0.0f) return;
    const float step = kFlySpeed * time().deltaTime();
    transform().SetPosition({at.x + way.x / length * step, at.y + way.y / length * step, at.z});
}

Routine Vivired::StartBattle() {
    // Only the height ends the approach: Vivired may stop a little off its base horizontally.
    while (std::fabs(transform().position().y - PositionOf(viviredBaseTransform, transform()).y) > 0.05f) {
        FlyTowards(PositionOf(viviredBaseTransform, transform()));
        co_await NextFrame{};
    }
    co_await WaitSeconds{3.0f};
    Log::Info("FIRE");
    StartRoutine(Fire());
}

Routine Vivired::Fire() {
    for (;;) {
        if (BattleOver() || isAngry) co_return;
        const int r = DrawOneToTen();
        // Each summon makes a throw more likely. At 7, draws 8 to 10 throw (3 in 10); after one
        // summon the threshold is 6 and 4 in 10 do. At 0 a throw is certain, and it restores 7.
        if (customRandom < r) {
            customRandom = 7;
            // Only the animation starts here; the ball or bomb appears when the animation's event
            // calls Throw.
            if (anim) anim->SetTrigger(random.Range(0, 2) == 0 ? "ShootGood" : "ShootBad");
        } else {
            --customRandom;
            StartRoutine(SpawnEnemy());
        }
        co_await WaitSeconds{fireRate};
    }
}

Routine Vivired::SpawnEnemy() {
    co_await WaitSeconds{0.3f};
    const std::size_t count = std::min<std::size_t>(enemies.size(), 2);
    if (count == 0) co_return;
    // The modulo maps both draws to 0 when there is a single template.
    const std::size_t k = static_cast<std::size_t>(random.Range(0, 2)) % count;
    if (!enemies[k]) co_return;
    GameObject& made = Spawn(enemies[k], PositionOf(enemySpawnPoint, transform()));
    if (auto* enemy = made.GetComponent<Enemy>()) {
        enemy->SetEnemyType(EnemyType::Zombie);
        enemy->SetSpeed(50.0f);
    }
}

void Vivired::SpawnGoodBomb() { Throw(0); }

void Vivired::SpawnBadBomb() { Throw(1); }

void Vivired::Throw(std::size_t which) {
    // The throwing animation may still be playing when the boss is beaten.
    if (isDead || which >= bombs.size() || !bombs[which]) return;
    Spawn(bombs[which], PositionOf(bombSpawnPoint, transform()));
}

void Vivired::Hit() {
    // Fire sees the flag at its next decision. It stays set for at least 3 + 6 * 2 = 15 seconds,
    // well past the default fireRate of 3, so the old loop has ended before StartBattle leads to a
    // new one.
    isAngry = true;
    StartRoutine(LoadWindAttack());
}

Routine Vivired::LoadWindAttack() {
    co_await WaitSeconds{3.0f};
    StartRoutine(WindAttack());
}

Routine Vivired::WindAttack() {
    while (transform().position().y > PositionOf(viviredUltimateTransorm, transform()).y) {
        FlyTowards(PositionOf(viviredUltimateTransorm, transform()));
        co_await NextFrame{};
    }
    if (anim) anim->SetBool("Ulti", true);
    StartRoutine(SpawnWind(0));
}

Routine Vivired::SpawnWind(int windCounter) {
    // Each wave is a routine that waits, spawns and starts the next with the counter raised: 0 to
    // 5 send wind, and 6 goes on to the recovery below.
    if (windCounter < kWindWaves) {
        co_await WaitSeconds{2.0f};
        if (wind) Spawn(wind, {transform().position().x, 0.0f, 0.0f});
        StartRoutine(SpawnWind(windCounter + 1));
        co_return;
    }
    isAngry = false;
    if (anim) anim->SetBool("Ulti", false);
    StartRoutine(StartBattle());
}

Routine Vivired::Attack() {
    if (attackCollider) attackCollider->SetActive(true);
    co_await WaitSeconds{0.05f};
    if (attackCollider) attackCollider->SetActive(false);
}

void Vivired::CountWin(PlayerDataController& profile) { profile.UpdateMedalConditionBeatedVivired(); }

std::string Vivired::Inspect() const {
    std::string out = BossController::Inspect();
    out.pop_back();
    return out + ",\"isAngry\":" + (isAngry ? "true" : "false") + "}";
}

}  // namespace paso::game
