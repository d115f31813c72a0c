#pragma once

#include <vector>

#include "bosses/BossController.h"

namespace paso::game {

// The first boss: it flies in, then either summons zombies or throws a ball; a thrown ball is a
// harmless one the avatar kicks back (the hit makes Vivired angry: it sinks and sends six waves of
// wind, each with a gap) or a bomb that stuns the avatar and thickens the fog.
class Vivired : public BossController {
public:
    // Units per second of the approach and of the descent.
    static constexpr float kFlySpeed = 4.0f;
    static constexpr int kWindWaves = 6;

    Ref<GameObject> viviredOriginTransform;
    Ref<GameObject> viviredBaseTransform;
    Ref<GameObject> enemySpawnPoint;
    Ref<GameObject> bombSpawnPoint;
    Ref<GameObject> viviredUltimateTransorm;  // spelled so on purpose (docs/architecture.md, glossary)
    std::vector<Template> enemies;
    // 0: the ball to kick back; 1: the bomb.
    std::vector<Template> bombs;
    Template wind;
    Ref<GameObject> attackCollider;
    bool isAngry = false;

    Vivired() {
        fireRate = 3.0f;
        customRandom = 7;
    }

    Routine StartBattle() override;
    Routine Fire();
    Routine SpawnEnemy();
    Routine LoadWindAttack();
    Routine WindAttack();
    Routine SpawnWind(int windCounter);
    Routine Attack();
    void SpawnGoodBomb();
    void SpawnBadBomb();
    // A ball reached Vivired.
    void Hit();

    std::string Inspect() const override;

protected:
    GameObject* Origin() const override { return viviredOriginTransform.Get(); }
    void CountWin(PlayerDataController& profile) override;

private:
    // One step of at most kFlySpeed × the frame time towards a point, in both axes.
    void FlyTowards(Vector3 target);
    void Throw(std::size_t which);
};

}  // namespace paso::game
