#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/RoutineHandle.h"
#include "platform/Template.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Sprite.h"
#include "profile/PlayerDataController.h"
#include "shell/PopUpSettings.h"

namespace paso {
class Animator;
class Camera;
class PolygonCollider2D;
class Rigidbody2D;
class SpriteFrames;
}  // namespace paso

namespace paso::game {

class LevelSettings;

// The avatar in a level: it runs on its own in its facing direction, and the child decides when to
// jump (from the ground, once more in the air, off a wall) and when to attack. Every action spends
// the avatar's energy, the same energy the wristband's activity earns; a tired avatar runs slower and
// jumps lower, and one whose energy goes below zero dies. The same component walks the avatar along
// the world map, whose code sets its run speed and smoothing.
class Player : public Component {
public:
    static constexpr float groundedRadius = 0.2f;
    static constexpr float walledRadius = 0.25f;
    static constexpr float closeGroundRadius = 0.85f;
    // Energy is counted in slots; every action's cost is a multiple of this.
    static constexpr float kEnergyPerUnit = 0.0075f;
    // Units/s² an avatar whose run is switched off loses on the ground: from a run it stands within 4 units.
    static constexpr float kStandingBrake = 15.0f;
    // The settings key of the jump assist (the settings pop-up's switch) and its forgiveness windows: a
    // press this long before landing is kept until the avatar lands, and a press this long after
    // running off a ledge still jumps from the ground (docs/tuning.md).
    static constexpr const char* kJumpAssistKey = PopUpSettings::kJumpAssistKey;
    static constexpr float kJumpBufferTime = 0.12f;
    static constexpr float kCoyoteTime = 0.12f;
    // The settings key of one-button play: every button jumps and the attacks go off by themselves. The
    // swing starts when the swing's own area, carried along by the avatar's motion, would meet a living
    // enemy within this long of coming on; the special shot goes when its charge is full and a living
    // enemy or a boss that can still be hurt lies this far to the right in the shot's lane
    // (docs/tuning.md).
    static constexpr const char* kOneButtonKey = PopUpSettings::kOneButtonKey;
    static constexpr float kStrikeWindow = 0.15f;
    static constexpr float kSpecialLane = 12.0f;
    static constexpr float kSpecialLaneHeight = 0.9f;

    // Scene references and tuning, set when the scene is built.
    std::vector<Sprite> faces;
    Ref<SpriteFrames> face;
    std::vector<Template> specialsAttacks;
    std::vector<Ref<SpriteFrames>> bodyTones, bodySkins, bodyHairs;
    Ref<GameObject> frontWallCheck, groundCheck, closeGroundCheck;
    Ref<GameObject> attackCollider;
    Ref<GameObject> playerCamTransform;
    LayerMask whatIsPlatform = LayerMask::Nothing();
    LayerMask whatIsFloatPlatform = LayerMask::Nothing();
    // Where the one-button avatar looks for what to strike: enemies' and bosses' layers.
    LayerMask whatIsTarget = LayerMask::Nothing();
    Ref<Animator> anim;
    float followCamSmoothness = 2.0f;
    float runSpeed = 52.0f;
    float jumpPower = 1000.0f;
    std::vector<std::string> attackSounds, jumpSounds, hitSounds, healSounds;
    Ref<GameObject> runningParticle, sweetParticle, hitParticle01, hitParticle02;
    bool canMove = true;
    bool canJump = true;
    bool canAttack = true;
    bool canAirJump = true;
    bool groundedWithoutPlatform = false;
    Ref<GameObject> moveTracker;
    Ref<PolygonCollider2D> bossCollider;

    // The profile as it was when the avatar started.
    int coinsQty = 0;
    int gemsQty = 0;
    int gender = 0;
    int skinTone = 0;
    int skinArmor = 0;
    int hairColor = 0;
    // The live energy of this run.
    float currentEnergy = 0.0f;

    // Run-time state.
    Vector3 velocity;
    Vector3 sceneScale{1.0f, 1.0f, 1.0f};
    int movementDirection = 1;
    float movementSpeed = 0.0f;
    float attackEnergy = 0.0f;
    float attackCoolDown = 0.375f;
    float movementSmoothing = 0.35f;
    bool isAttacking = false;
    bool isGrounded = false;
    bool isTakingPotion = false;
    bool isCloseGrounded = false;
    bool isJumping = false;
    bool isWalled = false;
    bool isStuned = false;
    bool isTired = false;
    bool isDead = false;
    bool facingRight = true;
    bool canTap = true;
    // Read from the settings when the level starts.
    bool jumpAssist = false;
    bool oneButton = false;

    Ref<Rigidbody2D> rbd2D;
    Ref<PlayerDataController> playerData;
    Ref<LevelSettings> levelSettings;
    Ref<Camera> mainCamera;

    void Jump();
    void Attack();
    void SpecialAttack();
    void Hit(Vector2 launchPower);
    void Stunt(float stuntTime);
    void DrainEnergy(float drained);
    void Celebrate(float celebratingTime);
    void Die();
    void Faint();
    void RotateOnAir();
    void StopMoving(float smooth);
    void StartMoving();
    void AddAttackEnergy(float amount) { attackEnergy += amount; }
    void SetAttackEnergy(float amount) { attackEnergy = amount; }
    float GetAttackEnergy() const { return attackEnergy; }
    void AddCoin();
    void SetCurrentEnergy(float energy);
    float GetCurrentEnergy() const { return currentEnergy; }
    bool GetStuntStatus() const { return isStuned; }
    bool GetDeadStatus() const { return isDead; }
    bool GetOnTapStatus() const { return canTap; }
    GameObject* GetGroundCheck() const { return groundCheck.Get(); }
    void SetRunSpeed(float speed) { runSpeed = speed; }
    void SetJumpEnabled(bool enabled) { canJump = enabled; }
    void SetAttackEnabled(bool enabled) { canAttack = enabled; }
    void SetMoveEnabled(bool enabled) { canMove = enabled; }
    // Whatever it is passed, the avatar is dead afterwards (a kill zone's call).
    void SetDeadStatus(bool) { isDead = true; }
    void TakePotion(bool taking) { isTakingPotion = taking; }
    void SetGender(int g);
    void SetSkinTone(int t);
    void SetArmorSkin(int s);
    void SetHairColor(int h);
    void CustomizeCharacter() { SetGender(gender); }

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ReadInput();
    // Through the button once it shows its charge, as a tap on it does.
    void FireSpecial();
    // One-button play: the swing or the special shot when something is there to be struck.
    void AttackByItself();
    bool TargetIn(Vector2 center, Vector2 size, bool bosses) const;
    void Probes();
    void Flip();
    void Move(float move, float smoothing);
    // Returns whether one of the three jumps went off.
    bool TryJump(float move);
    // Coyote time: the ground jump is still allowed a moment after the avatar ran off a ledge.
    bool GroundedForJump() const;
    void PlaySound(const std::vector<std::string>& clips);
    void StopFollowCamera();
    void StopHitParticle();
    void ShowParticle(const Ref<GameObject>& particle, bool shown);

    Routine OnAttack();
    Routine OnSpecialAttack();
    Routine OnHit(Vector2 force);
    Routine OnStunt(float stuntTime);
    Routine OnCelebrate(float celebratingTime);
    Routine OnRotate();
    Routine OnStopMoving(float smooth);
    Routine Dead();
    Routine Fainted();

    // Seconds a buffered press has waited for the ground (below zero: none), seconds since the avatar
    // last stood on something, and whether it left by a jump (no coyote jump after a jump).
    float bufferedFor_ = -1.0f;
    float airTime_ = 0.0f;
    bool leftGroundByJump_ = false;
    RoutineHandle stuntRoutine_, attackRoutine_, specialAttackRoutine_, hitRoutine_;
};

}  // namespace paso::game
