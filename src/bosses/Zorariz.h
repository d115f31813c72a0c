#pragma once

#include <vector>

#include "bosses/BossController.h"

namespace paso::game {

// The third boss: it comes in from the left behind the avatar and throws over it, laying bombs or
// zombies on the ground ahead, which the ground carries back; a bomb the avatar jumps rolls on into
// Zorariz and hurts it. After three bombs or six zombies a long throw rains soda platforms and
// Zorariz rests. An avatar pushed into its body gets a strike that also clears its own bombs and
// zombies from the strike area; its body does no harm by touch.
class Zorariz : public BossController {
public:
    static constexpr float kWalkSpeed = 2.2f;
    // Rained platforms land this far apart, from here on.
    static constexpr float kRainSpacing = 40.0f;
    static constexpr float kRainPause = 18.0f;
    static constexpr float kStrikePause = 3.0f;

    Ref<GameObject> zorarizOriginTransform;
    Ref<GameObject> zorarizBaseTransform;
    Ref<GameObject> enemySpawnPoint;
    Ref<GameObject> sodaPlatforms;
    // 0: the bomb; 1 and 2: enemies.
    std::vector<Template> projectiles;
    std::vector<Template> rainedPlatforms;
    Ref<GameObject> attackCollider;
    Template hitParticle;
    Ref<GameObject> hitParticlePos;
    bool isAttacking = false;
    int bombCounter = 0;
    int enemyCounter = 0;

    Zorariz() {
        fireRate = 4.0f;
        customRandom = 8;
    }

    Routine StartBattle() override;
    Routine Fire();
    Routine PrepareFire(float time);
    Routine OnAttack();
    // Animation events of the throws and the strike.
    void SpawnEnemy();
    void SodaRain();
    void Attack();
    void ReturnToFire();
    // In place: every entry swapped with one drawn from itself to the end.
    void ShuffleList(std::vector<Template>& list);

    void OnCollisionEnter2D(const Collision2D& collision) override;
    std::string Inspect() const override;

protected:
    GameObject* Origin() const override { return zorarizOriginTransform.Get(); }
    void CountWin(PlayerDataController& profile) override;
    // It stands its ground: a body the special shot can meet, which no push moves.
    void FixedUpdate() override;
    // Its body hurts nobody by touch: the strike answers instead.
    void TouchPlayer(Player& avatar) override { (void)avatar; }
};

}  // namespace paso::game
