#pragma once

#include <vector>

#include "bosses/BossController.h"

namespace paso::game {

// The second boss: it walks in from the right, then shoots low or high or summons a zombie; after
// three shots or five summons it winds up and dashes across the arena, and walks in again from
// its start. Only the avatar's special shot hurts it.
class Rodiri : public BossController {
public:
    static constexpr float kWalkSpeed = 10.0f;
    static constexpr float kDashSpeed = 13.0f;
    static constexpr float kShotSpeed = 10.0f;

    Ref<GameObject> rodiriOriginTransform;
    Ref<GameObject> rodiriBaseTransform;
    // 0: the gun's shot; 1: the summoned enemy.
    std::vector<Template> projectile;
    // 0: low shots; 1: high shots; 2: where enemies appear.
    std::vector<Ref<GameObject>> projectileOrigin;
    Ref<GameObject> rodiriDashTransform;
    // Mirrored with Rodiri.
    Ref<GameObject> rodiriCanvas;
    int projectileCounter = 0;
    int enemyCounter = 0;

    Rodiri() {
        fireRate = 2.0f;
        customRandom = 4;
    }

    Routine StartBattle() override;
    Routine Fire();
    Routine SpawnProjectile();
    Routine SpawnEnemy();
    Routine DashAttack();
    void ReturnFromDash();

    std::string Inspect() const override;

protected:
    GameObject* Origin() const override { return rodiriOriginTransform.Get(); }
    void CountWin(PlayerDataController& profile) override;

private:
    void Mirror();
};

}  // namespace paso::game
