#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit2D.h"
#include "play/EnemyType.h"
#include "profile/PlayerDataController.h"

namespace paso {
class Animator;
class Camera;
class PhysicsWorld;
class Rigidbody2D;
}  // namespace paso

namespace paso::game {

class Player;

// A small enemy of the level's scenery: it patrols while the avatar is near, turns at walls (a Koopa
// also at ledges), looks left for the avatar and hurts it on contact. One melee hit or special shot
// kills it, which counts towards the beaten-enemies medal.
class Enemy : public Component {
public:
    Vector2 launchPower{1.0f, 0.0f};
    LayerMask platformMask = LayerMask::Nothing();
    EnemyType enemyType = EnemyType::Bug;
    float stuntTime = 0.01f;
    float attackEnergyGained = 0.0f;
    float speed = 0.0f;
    float attackForce = 0.0f;
    float visionDistance = 0.0f;
    float aimDistance = 0.0f;
    float walkRange = 0.0f;
    Vector2 edgeOffset;
    Template projectile;
    Ref<GameObject> projectileOrigin;
    float projectilSpawnRateMin = 1.0f;
    float projectilSpawnRateMax = 2.0f;
    LayerMask playerLayer = LayerMask::Nothing();
    Ref<Animator> anim;
    Ref<GameObject> mesh;
    Template deadPartcile;
    Ref<PlayerDataController> playerData;
    RaycastHit2D rightWall, leftWall, rightLedge, leftLedge;
    Vector3 sceneScale{1.0f, 1.0f, 1.0f};
    float movementSmoothing = 0.05f;
    bool isDead = false;
    bool isWalking = false;
    int direction = -1;
    Vector2 scaleTransform{1.0f, 1.0f};
    Vector3 velocity;
    Ref<Rigidbody2D> rb;

    // Both kill it (a special shot hits, a melee swing kills).
    void Hit() { Die(); }
    void Die();
    void SetSpeed(float value) { speed = value; }
    void SetlaunchPower(Vector2 value) { launchPower = value; }
    void SetEnemyType(EnemyType type) { enemyType = type; }
    float GetAttackEnergyGained() const { return attackEnergyGained; }

    void OnCollisionEnter2D(const Collision2D& collision) override;
    std::string Inspect() const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // Whether the avatar may be within reach of the enemy's sight ray and walk circle; when it is
    // not, they can only come back empty and are not cast.
    bool AvatarInReach() const;
    // Whether the enemy is near enough to the camera's view to be seen, or walking.
    bool Shown(bool walking) const;
    void SetResting(bool resting);
    void ScanForPlayer();
    void CheckWalls();
    void CheckLedges();
    Routine RangeAttack();

    const PhysicsWorld* Physics();

    const PhysicsWorld* physics_ = nullptr;
    Ref<Camera> view_;
    Ref<Player> avatar_;
    bool avatarInReach_ = true;
    bool resting_ = false;
};

}  // namespace paso::game
