/*
 * Runs an enemy by where the avatar is: Update looks for the avatar and turns at walls and ledges,
 * and FixedUpdate makes a velocity of the resulting isWalking and direction. An enemy with a
 * projectile also has a routine, started in Start, that aims and shoots on its own. Scanning is
 * skipped while the avatar is out of reach, and an enemy outside the view rests with its animator
 * off unless it is walking or dead. Die sets isDead, which ends walking and contact damage while
 * the body spins until its removal.
 */
#include "play/Enemy.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/Wait.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/Player.h"

namespace paso::game {

namespace {

// Null both for a ray that hit nothing and for one that hit something other than the avatar, so
// callers that must tell the two apart test the hit first.
Player* PlayerOf(const RaycastHit2D& hit) {
    return hit ? hit.collider->gameObject().GetComponentInParent<Player>() : nullptr;
}

// Every collider of the avatar lies within this distance of its position (its capsule is 0.8 x 1.7).
constexpr float kAvatarExtent = 2.0f;
// An enemy this far outside the camera's view turns at no wall and animates nothing: it cannot be
// seen, and it comes into view only after the rays have run again.
constexpr float kViewMargin = 3.0f;

}  // namespace

void Enemy::Awake() {
    sceneScale = transform().localScale();
    // The scale is 1 only until Start, which puts the kept scene scale back.
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void Enemy::Start() {
    playerData = engine().FindObjectOfType<PlayerDataController>();
    rb = GetComponent<Rigidbody2D>();
    transform().SetLocalScale(sceneScale);
    velocity = {};
    scaleTransform = {sceneScale.x, sceneScale.y};
    view_ = Camera::Main(engine());
    // The avatar carries its tag: found without asking every object of the scene for a Player.
    if (GameObject* tagged = engine().FindWithTag("Player")) avatar_ = tagged->GetComponent<Player>();
    if (projectile) StartRoutine(RangeAttack());
}

const PhysicsWorld* Enemy::Physics() {
    // Systems stay for the engine's life; one that is missing is looked for again.
    if (!physics_) physics_ = engine().GetSystem<PhysicsWorld>();
    return physics_;
}

bool Enemy::AvatarInReach() const {
    // Without an avatar found at the start (or once it has gone) the scan runs as it always does.
    const Player* avatar = avatar_.Get();
    if (!avatar) return true;
    // The longer of the two ranges decides, so neither sensor is skipped too early: with ranges of
    // 5 and 3 the scan runs up to a distance of 7.
    const float reach = std::max(visionDistance, walkRange) + kAvatarExtent;
    const Vector2 d = avatar->transform().position().xy() - transform().position().xy();
    return d.x * d.x + d.y * d.y <= reach * reach;
}

// A walking enemy counts as shown wherever it is, because it still needs its wall and ledge
// checks; a dead one keeps its animator for the death animation. Without a camera nothing rests.
bool Enemy::Shown(bool walking) const {
    if (walking || isDead) return true;
    const Camera* view = view_.Get();
    return !view || view->InView(transform().position().xy(), kViewMargin);
}

void Enemy::SetResting(bool resting) {
    if (resting == resting_) return;
    resting_ = resting;
    if (!anim) return;
    // Cleared while the animator is still on, so it does not come back into view with an old walk.
    if (resting) anim->SetBool("IsWalking", false);
    anim->SetEnabled(!resting);
}

void Enemy::Update() {
    // Rebuilt every frame: ScanForPlayer may set it again, and both Shown below and the next
    // FixedUpdate read the result.
    isWalking = false;
    const bool inReach = AvatarInReach();
    if (inReach) {
        ScanForPlayer();
    } else if (avatarInReach_ && !projectile && anim) {
        // What the sight ray finds with the avatar out of its reach: nothing.
        anim->SetBool("IsAttacking", false);
    }
    // Remembers the last frame's answer, so the branch above clears the attack once, on the frame
    // the avatar leaves the reach.
    avatarInReach_ = inReach;
    if (isDead) transform().SetLocalRotation(transform().localRotation() - 300.0f * time().deltaTime());
    const bool shown = Shown(isWalking);
    SetResting(!shown);
    if (!shown) return;
    if (speed > 0.0f) {
        CheckWalls();
        CheckLedges();
        Vector3 s = transform().localScale();
        // A direction of -1 keeps the authored x scale and 1 mirrors it: a scale of 2 becomes -2
        // on the way right.
        s.x = scaleTransform.x * static_cast<float>(-direction);
        transform().SetLocalScale(s);
    }
    if (anim) anim->SetBool("IsWalking", isWalking);
}

// Uses two sensors: a ray to the left that switches the attack of enemies without a projectile,
// and a circle that finds the avatar on either side and sets a zombie or koopa walking. A ray that
// meets something other than the avatar leaves the attack as it was.
void Enemy::ScanForPlayer() {
    const PhysicsWorld* physics = Physics();
    if (!physics) return;
    const Vector2 at = transform().position().xy();
    if (!projectile) {
        const RaycastHit2D seen =
            physics->Raycast(at, {-1.0f, 0.0f}, visionDistance, playerLayer, &gameObject());
        if (!seen) {
            if (anim) anim->SetBool("IsAttacking", false);
        } else if (PlayerOf(seen)) {
            if (anim) anim->SetBool("IsAttacking", true);
        }
    }
    // A cast of length 0 tests just the circle around the enemy, so the direction given does not
    // matter.
    const RaycastHit2D near =
        physics->CircleCast(at, walkRange, {1.0f, 0.0f}, 0.0f, playerLayer, &gameObject());
    if (PlayerOf(near) && (enemyType == EnemyType::Zombie || enemyType == EnemyType::Koopa)) isWalking = true;
}

void Enemy::CheckWalls() {
    const PhysicsWorld* physics = Physics();
    if (!physics) return;
    const Vector2 at = transform().position().xy();
    rightWall = physics->Raycast({at.x + edgeOffset.x, at.y + edgeOffset.y}, {1.0f, 0.0f}, 1.0f, platformMask,
                                 &gameObject());
    leftWall = physics->Raycast({at.x - edgeOffset.x, at.y + edgeOffset.y}, {-1.0f, 0.0f}, 1.0f, platformMask,
                                &gameObject());
    // The right wall wins when both rays hit; with no hit the enemy keeps its direction.
    if (rightWall) {
        direction = -1;
    } else if (leftWall) {
        direction = 1;
    }
}

void Enemy::CheckLedges() {
    const PhysicsWorld* physics = Physics();
    if (!physics) return;
    const Vector2 at = transform().position().xy();
    rightLedge =
        physics->Raycast({at.x + edgeOffset.x, at.y}, {0.0f, -1.0f}, 2.0f, platformMask, &gameObject());
    leftLedge = physics->Raycast({at.x - edgeOffset.x, at.y + 0.1f}, {0.0f, -1.0f}, 2.0f, platformMask,
                                 &gameObject());
    // The ledge rays run for each type, but only a koopa turns back at an edge. With no ground
    // under either ray it faces left.
    if (enemyType != EnemyType::Koopa) return;
    if (!rightLedge) {
        direction = -1;
    } else if (!leftLedge) {
        direction = 1;
    }
}

void Enemy::FixedUpdate() {
    if (isDead || !(speed > 0.0f) || !isWalking || !rb) return;
    const float step = time().fixedDeltaTime();
    const Vector2 v = rb->velocity();
    // With a step of 0.02 and a speed of 5 the target is 1 unit a second. The body's own y
    // velocity is passed through, so falling goes on while it walks.
    const Vector3 target{step * speed * 10.0f * static_cast<float>(direction), v.y, 0.0f};
    rb->SetVelocity(
        Mathf::SmoothDamp(Vector3{v.x, v.y, 0.0f}, target, velocity, movementSmoothing, step).xy());
}

void Enemy::OnCollisionEnter2D(const Collision2D& collision) {
    Player* player = collision.gameObject().GetComponentInParent<Player>();
    if (!player || isDead) return;
    player->Stunt(stuntTime);
    player->DrainEnergy(attackForce);
    const bool onTheRight = transform().position().x > player->transform().position().x;
    // The sign carries the side: the power is negated when the enemy stands to the right of the
    // avatar.
    player->Hit(onTheRight ? launchPower * -1.0f : launchPower);
    // A koopa turns back, away from the avatar: a touch that repeats while the two part (the walk
    // eases into its new way) must not turn it back into the avatar.
    if (enemyType == EnemyType::Koopa) direction = onTheRight ? 1 : -1;
}

// Looks left again every 0.25 s while the ray is empty and every 0.15 s while something else is in
// the way. Each shot has a wind-up of 0.15 s and is followed by a random pause.
Routine Enemy::RangeAttack() {
    for (;;) {
        const PhysicsWorld* physics = Physics();
        const RaycastHit2D aim = physics ? physics->Raycast(transform().position().xy(), {-1.0f, 0.0f},
                                                            aimDistance, playerLayer, &gameObject())
                                         : RaycastHit2D{};
        if (!aim) {
            co_await WaitSeconds{0.25f};
            continue;
        }
        Player* player = PlayerOf(aim);
        if (!player) {
            co_await WaitSeconds{0.15f};
            continue;
        }
        // Ends the shooting for good, as only Start begins this routine.
        if (player->isDead) co_return;
        if (anim) anim->SetBool("IsAttacking", true);
        co_await WaitSeconds{0.15f};
        const Vector3 origin =
            projectileOrigin ? projectileOrigin->transform().position() : transform().position();
        GameObject& shot = engine().Instantiate(projectile, origin);
        if (auto* body = shot.GetComponent<Rigidbody2D>()) {
            // The shot adds the enemy's own velocity to its 8.5 to the left: from an enemy moving
            // at -1 it leaves at -9.5.
            body->SetVelocity((rb ? rb->velocity() : Vector2{}) + Vector2{-8.5f, 0.0f});
        }
        co_await WaitSeconds{0.11f};
        if (anim) anim->SetBool("IsAttacking", false);
        co_await WaitSeconds{Random::Range(projectilSpawnRateMin, projectilSpawnRateMax)};
    }
}

void Enemy::Die() {
    if (isDead) return;
    // Set before the rest, so a second call does nothing and FixedUpdate leaves the velocity given
    // below alone.
    isDead = true;
    // An enemy out of view may have its animator off; it must be on again before the Dead trigger
    // is set.
    SetResting(false);
    if (deadPartcile) {
        const Vector3 at = transform().position();
        engine().Instantiate(deadPartcile, {at.x, at.y, -9.0f});
    }
    if (auto* capsule = GetComponent<CapsuleCollider2D>()) engine().Destroy(*capsule);
    if (anim) anim->SetTrigger("Dead");
    if (rb) rb->SetVelocity({6.0f, 22.0f});
    if (mesh) {
        // Each part rises by the same 10, so the parts keep their order among themselves.
        for (SpriteRenderer* part : mesh->GetComponentsInChildren<SpriteRenderer>(true))
            part->sortingOrder += 10;
    }
    if (playerData) {
        playerData->UpdateMedalConditionBeatedEnemies();
        playerData->SavePlayerData();
    }
    // The delay of 4 s leaves time for the throw and for the spin that Update gives a dead enemy.
    engine().Destroy(gameObject(), 4.0f);
}

std::string Enemy::Inspect() const {
    return std::string("{\"isDead\":") + (isDead ? "true" : "false") +
           ",\"isWalking\":" + (isWalking ? "true" : "false") +
           ",\"direction\":" + std::to_string(direction) + "}";
}

}  // namespace paso::game
