/*
 * Turns presses and physics probes into the avatar's running, jumping and striking. Update reads
 * the input and only latches a jump in isJumping; FixedUpdate then probes the surroundings, lets
 * the one-button avatar strike, moves the body, tries the jump and clears the latch, an order in
 * which each step needs the flags of the one before. Timed actions are routines that hold flags
 * such as isAttacking and isStuned while they wait, and the public methods check these before they
 * start. Energy spent goes through DrainEnergy, which tires and then kills the avatar; Die and
 * Faint both end the run through LevelSettings.
 */
#include "play/Player.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/SpriteFrames.h"
#include "play/AttackButton.h"
#include "play/BossTarget.h"
#include "play/CameraFollow.h"
#include "play/Enemy.h"
#include "play/LevelSettings.h"
#include "shell/MusicControl.h"

namespace paso::game {

namespace {

constexpr int kAttackLayer = 1;

// A probe that is not set falls back to the avatar's own position, so the ground and wall queries
// still have a centre.
Vector2 PointOf(const Ref<GameObject>& probe, const Transform& fallback) {
    return (probe ? probe->transform().position() : fallback.position()).xy();
}

}  // namespace

void Player::Start() {
    rbd2D = GetComponent<Rigidbody2D>();
    playerData = engine().FindObjectOfType<PlayerDataController>();
    sceneScale = transform().localScale();
    // The looks are applied at unit scale; the scale the scene gave the avatar is kept in
    // sceneScale and put back after SetGender.
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (playerData) {
        currentEnergy = playerData->GetAvatarCurrentEnergy();
        coinsQty = playerData->GetUserCoins();
        gemsQty = playerData->GetUserGems();
        gender = playerData->GetAvatarGender();
        skinTone = playerData->GetAvatarSkinTone();
        skinArmor = playerData->GetAvatarSkin();
        hairColor = playerData->GetAvatarHair();
    }
    // This one call dresses the whole avatar, since SetGender goes on to the skin tone, armor and
    // hair. With a profile it also writes the values back and saves them.
    SetGender(gender);
    transform().SetLocalScale(sceneScale);
    levelSettings = engine().FindObjectOfType<LevelSettings>();
    jumpAssist = SettingsStore::GetInt(kJumpAssistKey, 0) == 1;
    oneButton = SettingsStore::GetInt(kOneButtonKey, 0) == 1;
    mainCamera = Camera::Main(engine());
}

void Player::Update() {
    ReadInput();
    if (anim) {
        anim->SetBool("isGrounded", isGrounded);
        anim->SetFloat("velocityY", rbd2D ? rbd2D->velocity().y : 0.0f);
    }
}

// Runs per frame, while the jump itself waits for the next physics step. A press between two steps
// is therefore kept in isJumping and not lost.
void Player::ReadInput() {
    const Input* input = engine().GetSystem<Input>();
    // A press while the level is paused must not act, or cost energy, once it resumes.
    if (!input || time().timeScale() <= 0.0f) return;
    if (oneButton) {
        // Any face button, Space, Return or X: one press is one jump, whichever the avatar can do.
        if (input->GetButtonDown("Jump") || input->GetButtonDown("Fire1") || input->GetButtonDown("Submit") ||
            input->GetControllerButtonDown(ControllerButton::B) ||
            input->GetControllerButtonDown(ControllerButton::Y)) {
            Jump();
        }
        // Leaving here keeps Fire1 a jump in one-button play; further down the same press would
        // attack as well.
        return;
    }
    if (input->GetButtonDown("Jump")) Jump();
    if (input->GetButtonDown("Fire1")) {
        if (attackEnergy >= 100.0f) {
            FireSpecial();
        } else {
            Attack();
        }
    }
}

// Shared by the attack press and one-button play, so both follow the same rule on which way a full
// charge is let go.
void Player::FireSpecial() {
    // Once the button shows its charge the special goes through the button, the way a tap on it does;
    // calling SpecialAttack here would be refused and the charge never usable.
    AttackButton* button = engine().FindObjectOfType<AttackButton>();
    if (button && button->isCharged) {
        button->ChargeDown();
    } else {
        SpecialAttack();
    }
}

// Called at every physics step after Probes. The special is looked at first, so a full charge with
// a target in its lane goes before a swing; if the lane is empty the swing still gets its chance.
void Player::AttackByItself() {
    if (isStuned || isAttacking || !canAttack) return;
    const Vector2 at = transform().position().xy();
    // The box is centred half a lane ahead, so it reaches from the avatar's own x to 12 units to
    // its right, whichever way the avatar faces.
    if (attackEnergy >= 100.0f &&
        TargetIn({at.x + kSpecialLane * 0.5f, at.y}, {kSpecialLane, kSpecialLaneHeight}, true)) {
        FireSpecial();
        return;
    }
    const BoxCollider2D* area = attackCollider ? attackCollider->GetComponent<BoxCollider2D>() : nullptr;
    if (!area) return;
    // The swing's area comes on a fifth of the cooldown after the start and stays on for the cooldown.
    // The swing starts when the area, carried along by the avatar's motion, meets the enemy within its
    // first kStrikeWindow seconds on: a running avatar strikes what it runs into, a falling one what it
    // comes down beside, before the touch.
    const Vector2 v = rbd2D ? rbd2D->velocity() : Vector2{};
    // With a cooldown of 0.375 the area comes on after 0.075 s and the window ends at 0.225 s. At
    // 10 units/s that is 0.75 and 2.25 units ahead: the box moves by their mean, 1.5, and widens
    // by their difference, 1.5, and so covers the whole sweep.
    const Vector2 first = v * (attackCoolDown * 0.2f);
    const Vector2 last = v * (attackCoolDown * 0.2f + kStrikeWindow);
    const Vector2 center = attackCollider->transform().position().xy() + (first + last) * 0.5f;
    const Vector2 size{area->size().x + std::abs(last.x - first.x),
                       area->size().y + std::abs(last.y - first.y)};
    if (TargetIn(center, size, false)) Attack();
}

// Answers whether a box holds something worth striking. The components are sought in the parents,
// as the collider may sit on a child object. A dead enemy is passed over and the search goes on;
// bosses count only when the caller asks, which the swing does not.
bool Player::TargetIn(Vector2 center, Vector2 size, bool bosses) const {
    const PhysicsWorld* physics = engine().GetSystem<PhysicsWorld>();
    if (!physics) return false;
    for (Collider2D* c : physics->OverlapBoxAll(center, size, whatIsTarget, &gameObject())) {
        const GameObject& o = c->gameObject();
        if (const Enemy* enemy = o.GetComponentInParent<Enemy>()) {
            if (!enemy->isDead) return true;
        } else if (const BossTarget* boss = o.GetComponentInParent<BossTarget>()) {
            if (bosses && boss->CanBeHurt()) return true;
        }
    }
    return false;
}

// Only notes the wish; Move carries it out in the next physics step. A press during a stun or with
// jumping off is dropped here, so it is not buffered either.
void Player::Jump() {
    if (!isStuned && canJump) isJumping = true;
}

void Player::FixedUpdate() {
    if (isDead) return;
    Probes();
    if (oneButton) AttackByItself();
    float stepSpeed = runSpeed;
    // With a transform to follow, the avatar is drawn towards its x and the run speed passed to
    // Move is zero, so the two do not add up.
    if (playerCamTransform) {
        Vector3 p = transform().position();
        p.x = Mathf::Lerp(p.x, playerCamTransform->transform().position().x,
                          followCamSmoothness * time().deltaTime());
        transform().SetPosition(p);
        stepSpeed = 0.0f;
    }
    movementSpeed = stepSpeed;
    Move(stepSpeed * time().fixedDeltaTime(), movementSmoothing);
    // Cleared whether or not a jump went off, so one press is tried in one step; a press that
    // should wait longer lives on in bufferedFor_.
    isJumping = false;
}

// Refreshes the flags that the rest of the step relies on. They are reset first, so a probe that
// finds nothing leaves false; groundedWithoutPlatform makes the avatar count as grounded with no
// ground under it.
void Player::Probes() {
    isCloseGrounded = false;
    isWalled = false;
    isGrounded = groundedWithoutPlatform;
    const PhysicsWorld* physics = engine().GetSystem<PhysicsWorld>();
    if (physics) {
        const GameObject* self = &gameObject();
        // Ground and floating platforms count alike: one query asks for both.
        const bool onGround = physics->OverlapCircle(PointOf(groundCheck, transform()), groundedRadius,
                                                     whatIsPlatform | whatIsFloatPlatform, self) != nullptr;
        // This wider probe asks for solid platforms only. It later refuses an air jump just above
        // the floor, while a floating platform below does not stand in the way.
        if (physics->OverlapCircle(PointOf(closeGroundCheck, transform()), closeGroundRadius, whatIsPlatform,
                                   self)) {
            isCloseGrounded = true;
        }
        if (onGround) {
            isGrounded = true;
            leftGroundByJump_ = false;
            // Landing gives the swing back only to an avatar that runs: one stopped at the end of its
            // level (or on the map) keeps its controls off.
            if (canMove) canAttack = true;
            canAirJump = true;
        }
        if (physics->OverlapCircle(PointOf(frontWallCheck, transform()), walledRadius, whatIsPlatform,
                                   self)) {
            isWalled = true;
        }
    }
    airTime_ = isGrounded ? 0.0f : airTime_ + time().fixedDeltaTime();
    // After a wall jump the avatar turns right again when it lands.
    if (isGrounded && !facingRight) Flip();
    // Running into a wall on the floor bounces the avatar back, at every step while it touches.
    if (isWalled && isGrounded && !groundedWithoutPlatform) {
        // Started directly and not through Stunt and Hit, so a longer stun or hit already running
        // is not stopped by the bounce. OnHit multiplies the force by ten, so the push is 800 to
        // the left.
        StartRoutine(OnStunt(0.04f));
        StartRoutine(OnHit({-80.0f, 0.0f}));
    }
    if (anim) anim->SetBool("Sliding", isWalled);
}

// The facing flag, the direction sign and the mirrored x scale must change together; Move and
// TryJump steer by the sign alone.
void Player::Flip() {
    facingRight = !facingRight;
    movementDirection = -movementDirection;
    Vector3 s = transform().localScale();
    s.x = -s.x;
    transform().SetLocalScale(s);
}

void Player::Move(float distance, float smoothing) {
    // The ten turns the step's distance into a target speed: at run speed 52 and a step of 0.02 s
    // the distance is 1.04 and the target 10.4 units/s.
    const float move = distance * 10.0f;
    const float step = time().fixedDeltaTime();
    if (rbd2D && !isStuned && canMove) {
        const Vector2 v = rbd2D->velocity();
        // The target repeats the present vertical speed, so only the horizontal one is steered and
        // gravity and jumps are left alone. The field velocity is SmoothDamp's own memory between
        // steps, not the body's speed.
        const Vector3 target{move * static_cast<float>(movementDirection), v.y, 0.0f};
        const Vector3 smoothed =
            Mathf::SmoothDamp(Vector3{v.x, v.y, 0.0f}, target, velocity, smoothing, step);
        rbd2D->SetVelocity(smoothed.xy());
        // Running costs 0.7 units a second, and a unit is 0.0075 of a slot: 0.00525 slots a
        // second, or about 190 seconds of running for one slot.
        if (isGrounded && !groundedWithoutPlatform) DrainEnergy(step * 0.7f);
    } else if (rbd2D && !canMove && isGrounded) {
        // The capsule has no friction, so that it slides down walls; with its run switched off the
        // avatar would glide on for good. On the ground it slows to a stand as a body with friction does.
        const Vector2 v = rbd2D->velocity();
        // With a step of 0.02 s this takes off 0.3 units/s. A speed no greater than that becomes
        // zero, since subtracting it would push the avatar backwards.
        const float brake = kStandingBrake * step;
        rbd2D->SetVelocity({std::abs(v.x) <= brake ? 0.0f : v.x - std::copysign(brake, v.x), v.y});
    }
    // The buffer ages before the jump is tried, so a press stored in this step starts at zero and
    // is first aged in the next one.
    if (bufferedFor_ >= 0.0f) bufferedFor_ += step;
    // A hair over the window so that a press exactly that many steps early still counts.
    if (bufferedFor_ > kJumpBufferTime + 0.001f) bufferedFor_ = -1.0f;
    if (rbd2D && !isStuned && canJump && (isJumping || bufferedFor_ >= 0.0f)) {
        if (TryJump(move)) {
            // Any jump empties the buffer, also one from a fresh press; an older press still
            // waiting would otherwise jump a second time.
            bufferedFor_ = -1.0f;
        } else if (isJumping && jumpAssist) {
            // A press that found nothing to jump from waits a moment for the ground.
            bufferedFor_ = 0.0f;
        }
    }
    if (anim) {
        anim->SetFloat("Speed", runSpeed);
        // The animation is scaled against a run speed of 55: 52 gives about 0.95 and a tired
        // avatar's 45 about 0.82. At 40 or below the last multiplier stays, so it does not shrink
        // towards zero as the avatar stops.
        if (runSpeed > 40.0f) anim->SetFloat("SpeedMultiplier", runSpeed / 55.0f);
    }
    ShowParticle(runningParticle, canMove && isGrounded && !isStuned && !isTired);
}

bool Player::GroundedForJump() const {
    if (isGrounded) return true;
    // The late ground jump is refused after a jump, which would otherwise be repeated in the air,
    // and at a wall, where counting as grounded would block the wall jump in TryJump.
    return jumpAssist && !leftGroundByJump_ && !isWalled && airTime_ <= kCoyoteTime;
}

// Tries ground, wall and air jump, whose conditions exclude one another. Grounded and at a wall at
// once, or in the air close to solid ground, none applies and false comes back, which lets Move
// buffer the press when the assist is on.
bool Player::TryJump(float move) {
    const bool grounded = GroundedForJump();
    if (grounded && !isWalled) {
        leftGroundByJump_ = true;
        if (anim) anim->SetTrigger("Jump");
        // The vertical speed is cleared before the push, so the jump is as high whether the avatar
        // was falling or rising.
        rbd2D->SetVelocity({rbd2D->velocity().x + 0.3f, 0.0f});
        rbd2D->AddForce({0.0f, jumpPower});
        PlaySound(jumpSounds);
        DrainEnergy(2.0f);
        return true;
    }
    if (!grounded && isWalled) {
        leftGroundByJump_ = true;
        // The turn comes first because the speed set below uses movementDirection, which must
        // already point away from the wall.
        Flip();
        DrainEnergy(1.0f);
        if (anim) anim->SetTrigger("WallJump");
        rbd2D->SetVelocity({move * static_cast<float>(movementDirection), 0.0f});
        // The pushes are shares of jumpPower: at 1000 a wall jump gets 1160 and an air jump 880,
        // and a tired avatar's 850 gives 986 and 748.
        rbd2D->AddForce({0.0f, jumpPower * 1.16f});
        PlaySound(jumpSounds);
        return true;
    }
    if (canAirJump && !isWalled && !grounded && !isCloseGrounded) {
        // An air jump takes away both the swing and a second air jump. Probes gives them back on
        // landing, the swing only if the avatar may still move.
        canAttack = false;
        canAirJump = false;
        if (anim) anim->SetTrigger("DoubleJump");
        DrainEnergy(1.0f);
        rbd2D->SetVelocity({rbd2D->velocity().x, 0.0f});
        rbd2D->AddForce({0.0f, jumpPower * 0.88f});
        PlaySound(jumpSounds);
        return true;
    }
    return false;
}

// Takes a cost in units, so a ground jump's 2 is 0.015 slots. The profile is updated with each
// drain but not saved here.
void Player::DrainEnergy(float drained) {
    if (isDead) return;
    currentEnergy -= drained * kEnergyPerUnit;
    if (playerData) playerData->UpdateAvatarCurrentEnergy(currentEnergy);
    // Tiring happens once, below one slot, and returns, so death is looked at from the next drain
    // on, even if this one already went below zero.
    if (currentEnergy < 1.0f && !isTired) {
        isTired = true;
        runSpeed = 45.0f;
        jumpPower = 850.0f;
        if (anim) anim->SetBool("IsTired", true);
        ShowParticle(sweetParticle, true);
        ShowParticle(runningParticle, false);
        return;
    }
    if (currentEnergy < 0.0f && !isDead) {
        // Set at once, so nothing more is drained and Faint is refused during the half second
        // before Die, which for this reason must not itself turn away a dead avatar.
        isDead = true;
        Invoke(0.5f, [this] { Die(); });
    }
}

// The checks come before the cost, so a refused swing spends nothing.
void Player::Attack() {
    if (isStuned || isAttacking || !canAttack) return;
    DrainEnergy(1.0f);
    isAttacking = true;
    attackRoutine_ = StartRoutine(OnAttack());
}

// At a cooldown of 0.375 the area is off for 0.075 s and then on for 0.375 s. isAttacking holds
// for the whole 0.45 s, so swings cannot overlap.
Routine Player::OnAttack() {
    if (anim) {
        anim->SetLayerWeight(kAttackLayer, 0.95f);
        anim->SetTrigger("Attack");
    }
    PlaySound(attackSounds);
    co_await WaitSeconds{attackCoolDown * 0.2f};
    if (attackCollider) attackCollider->SetActive(true);
    co_await WaitSeconds{attackCoolDown};
    if (anim) anim->SetLayerWeight(kAttackLayer, 1.0f);
    isAttacking = false;
    if (attackCollider) attackCollider->SetActive(false);
}

// Spends the charge and none of the avatar's energy. While the button shows its charge the call is
// refused, which is why FireSpecial goes through the button then.
void Player::SpecialAttack() {
    if (isStuned || isAttacking || !canAttack) return;
    AttackButton* button = engine().FindObjectOfType<AttackButton>();
    if (button && button->isCharged) return;
    attackEnergy = 0.0f;
    isAttacking = true;
    // Its nested call back here is refused: the avatar is attacking by now.
    if (button) button->ChargeDown();
    specialAttackRoutine_ = StartRoutine(OnSpecialAttack());
}

Routine Player::OnSpecialAttack() {
    PlaySound(attackSounds);
    // The armor chooses the shot. An armor without one fires nothing, yet the avatar stays busy
    // for the half second.
    if (skinArmor >= 0 && skinArmor < static_cast<int>(specialsAttacks.size()) &&
        specialsAttacks[skinArmor]) {
        engine().Instantiate(specialsAttacks[static_cast<std::size_t>(skinArmor)], transform().position());
    }
    co_await WaitSeconds{0.5f};
    isAttacking = false;
}

// A new hit replaces the one before; a dead avatar is not thrown about.
void Player::Hit(Vector2 launchPower) {
    if (isDead) return;
    StopRoutine(hitRoutine_);
    hitRoutine_ = StartRoutine(OnHit(launchPower));
}

Routine Player::OnHit(Vector2 force) {
    force = force * 10.0f;
    // The old motion is wiped out first, so the knock-back depends on the force alone and not on
    // how fast the avatar ran into it.
    if (rbd2D) rbd2D->SetVelocity({0.0f, 0.0f});
    PlaySound(hitSounds);
    if (Random::Range(0, 2) == 1) {
        ShowParticle(hitParticle02, true);
    } else {
        ShowParticle(hitParticle01, true);
    }
    Invoke(0.4f, [this] { StopHitParticle(); });
    if (rbd2D) rbd2D->AddForce(force);
    co_await NextFrame{};
}

// Hides both bursts, as the hit does not note which of the two it picked.
void Player::StopHitParticle() {
    ShowParticle(hitParticle01, false);
    ShowParticle(hitParticle02, false);
}

void Player::Stunt(float stuntTime) {
    StopRoutine(stuntRoutine_);
    stuntRoutine_ = StartRoutine(OnStunt(stuntTime));
}

// The avatar moves again when the stun ends but gets jump and attack 0.15 s later: after a stun of
// 1 s it runs at 1 s and jumps at 1.15 s.
Routine Player::OnStunt(float stuntTime) {
    isStuned = true;
    if (anim) anim->SetTrigger("Stunt");
    canJump = false;
    canAttack = false;
    co_await WaitSeconds{stuntTime};
    isStuned = false;
    co_await WaitSeconds{0.15f};
    // A bump on a stopped avatar gives it nothing its stop took away.
    if (canMove) {
        canJump = true;
        canAttack = true;
    }
}

// Switching off canMove also keeps landing and the end of a stun from handing the controls back.
// OnCelebrate returns only canTap; the three flags set here stay off.
void Player::Celebrate(float celebratingTime) {
    canAttack = false;
    canMove = false;
    canJump = false;
    StartRoutine(OnCelebrate(celebratingTime));
}

Routine Player::OnCelebrate(float celebratingTime) {
    if (anim) anim->SetBool("isCelebrating", true);
    canTap = false;
    co_await WaitSeconds{celebratingTime};
    if (anim) anim->SetBool("isCelebrating", false);
    canTap = true;
}

void Player::RotateOnAir() { StartRoutine(OnRotate()); }

// Turns by 300 a second, scaled by the frame time so that the frame rate does not matter. The loop
// has no end of its own.
Routine Player::OnRotate() {
    for (;;) {
        transform().SetLocalRotation(transform().localRotation() + 300.0f * time().deltaTime());
        co_await NextFrame{};
    }
}

void Player::StopMoving(float smooth) { StartRoutine(OnStopMoving(smooth)); }

// Run speed falls by 10 times smooth a second: from 52 with a smooth of 2 it takes 2.6 seconds.
Routine Player::OnStopMoving(float smooth) {
    for (;;) {
        co_await NextFrame{};
        runSpeed -= 10.0f * smooth * time().deltaTime();
        if (!(runSpeed > 0.0f)) {
            runSpeed = 0.0f;
            co_return;
        }
    }
}

// Restores run speed and smoothing to their default values but leaves canMove as it is, so an
// avatar whose movement is off still stands.
void Player::StartMoving() {
    movementSmoothing = 0.35f;
    runSpeed = 52.0f;
}

void Player::AddCoin() {
    if (playerData) playerData->UpdateUserCoins(1);
}

// Changes only the run's own count; this method does not write the profile, which receives the new
// value with the next DrainEnergy or Die.
void Player::SetCurrentEnergy(float energy) {
    PlaySound(healSounds);
    currentEnergy = energy;
}

// Reached half a second after the energy runs out, so the game-over call comes two seconds after
// the fatal drain, counting the 1.5 s in Dead.
void Player::Die() {
    Log::Info("DEAD");
    isDead = true;
    StopFollowCamera();
    if (bossCollider) bossCollider->SetEnabled(false);
    if (playerData) {
        playerData->UpdateAvatarCurrentEnergy(currentEnergy);
        playerData->SavePlayerData();
    }
    runSpeed = 0.0f;
    if (rbd2D) rbd2D->SetVelocity({0.0f, 0.0f});
    if (anim) anim->SetTrigger("Die");
    transform().SetParent(moveTracker ? &moveTracker->transform() : nullptr, true);
    StartRoutine(Dead());
}

Routine Player::Dead() {
    co_await WaitSeconds{1.5f};
    if (auto* level = engine().FindObjectOfType<LevelSettings>()) level->GameOver(true);
}

// The power bar's way to end a run, called when it has no slot left to take. Unlike Die it leaves
// the profile's energy as last drained and ends in EmptyEnergy instead of GameOver.
void Player::Faint() {
    // A run ends once: an avatar that already died (its game-over window is coming or shown) does not
    // faint later when the power bar's display finally reaches zero.
    if (isDead) return;
    Log::Info("FAINTED");
    isDead = true;
    if (playerData) playerData->SavePlayerData();
    StopFollowCamera();
    runSpeed = 0.0f;
    if (rbd2D) rbd2D->SetVelocity({0.0f, 0.0f});
    if (anim) anim->SetTrigger("Die");
    StartRoutine(Fainted());
}

Routine Player::Fainted() {
    co_await WaitSeconds{1.5f};
    if (auto* level = engine().FindObjectOfType<LevelSettings>()) level->EmptyEnergy();
}

void Player::StopFollowCamera() {
    if (!mainCamera) return;
    if (auto* follow = mainCamera->GetComponent<CameraFollow>()) follow->StopFollowPlayer();
}

// Gender is part of the frame number of each body part, so a change has to set tone, armor and
// hair again. The profile's values win over the fields when there is a profile.
void Player::SetGender(int g) {
    gender = g;
    if (playerData) {
        playerData->UpdateAvatarGender(g);
        playerData->SavePlayerData();
    }
    if (face) {
        std::vector<Sprite> frames;
        // The faces alternate between the genders: 0 takes entries 0, 2, 4 and 1 takes 1, 3, 5.
        for (std::size_t i = static_cast<std::size_t>(gender); i < faces.size(); i += 2)
            frames.push_back(faces[i]);
        face->frames = std::move(frames);
        face->SetFrame(0);
    }
    if (playerData) {
        SetSkinTone(playerData->GetAvatarSkinTone());
        SetArmorSkin(playerData->GetAvatarSkin());
        SetHairColor(playerData->GetAvatarHair());
    } else {
        SetSkinTone(skinTone);
        SetArmorSkin(skinArmor);
        SetHairColor(hairColor);
    }
}

void Player::SetSkinTone(int t) {
    skinTone = t;
    if (playerData) {
        playerData->UpdateAvatarSkinTone(t);
        playerData->SavePlayerData();
    }
    for (const Ref<SpriteFrames>& part : bodyTones) {
        // Frames come in pairs per tone, one for each gender: gender 1 with tone 3 shows frame 7.
        // Armor and hair count the same way.
        if (part) part->SetFrame(gender + 2 * skinTone);
    }
}

void Player::SetArmorSkin(int s) {
    skinArmor = s;
    if (playerData) {
        playerData->UpdateAvatarSkin(s);
        playerData->SavePlayerData();
    }
    for (const Ref<SpriteFrames>& part : bodySkins) {
        if (part) part->SetFrame(gender + 2 * skinArmor);
    }
}

void Player::SetHairColor(int h) {
    hairColor = h;
    if (playerData) {
        playerData->UpdateAvatarHair(h);
        playerData->SavePlayerData();
    }
    for (const Ref<SpriteFrames>& part : bodyHairs) {
        if (part) part->SetFrame(gender + 2 * hairColor);
    }
}

// Clips are listed in pairs, the second for gender 1. Of six clips one of three pairs is drawn,
// and pair 2 with gender 1 plays entry 5. A last clip without a partner is not played, and fewer
// than two clips mean silence.
void Player::PlaySound(const std::vector<std::string>& clips) {
    const int pairs = static_cast<int>(clips.size()) / 2;
    if (pairs < 1) return;
    auto* audio = engine().GetSystem<AudioSystem>();
    if (!audio) return;
    const std::size_t k = static_cast<std::size_t>(Random::Range(0, pairs));
    const std::string& clip = clips[2 * k + (gender == 1 ? 1 : 0)];
    const Vector3 at = mainCamera ? mainCamera->transform().position() : transform().position();
    audio->PlayClipAtPoint(clip, at, SettingsStore::GetFloat(MusicControl::kSoundVol, 1.0f));
}

void Player::ShowParticle(const Ref<GameObject>& particle, bool shown) {
    // Move asks at every physics step, so the object is touched only when its state really
    // changes.
    if (particle && particle->activeSelf() != shown) particle->SetActive(shown);
}

// Builds a JSON object by hand; its values are only numbers and booleans, so nothing needs
// escaping.
std::string Player::Inspect() const {
    auto b = [](bool v) { return v ? "true" : "false"; };
    const Vector2 v = rbd2D ? rbd2D->velocity() : Vector2{};
    std::string out = "{";
    out += "\"currentEnergy\":" + std::to_string(currentEnergy);
    out += ",\"attackEnergy\":" + std::to_string(attackEnergy);
    out += ",\"runSpeed\":" + std::to_string(runSpeed);
    out += ",\"jumpPower\":" + std::to_string(jumpPower);
    out += ",\"movementDirection\":" + std::to_string(movementDirection);
    out += ",\"velocityX\":" + std::to_string(v.x);
    out += ",\"velocityY\":" + std::to_string(v.y);
    out += std::string(",\"isGrounded\":") + b(isGrounded);
    out += std::string(",\"isCloseGrounded\":") + b(isCloseGrounded);
    out += std::string(",\"isWalled\":") + b(isWalled);
    out += std::string(",\"isAttacking\":") + b(isAttacking);
    out += std::string(",\"isStuned\":") + b(isStuned);
    out += std::string(",\"isTired\":") + b(isTired);
    out += std::string(",\"isDead\":") + b(isDead);
    out += std::string(",\"facingRight\":") + b(facingRight);
    out += std::string(",\"canMove\":") + b(canMove);
    out += std::string(",\"canJump\":") + b(canJump);
    out += std::string(",\"canAttack\":") + b(canAttack);
    out += std::string(",\"canAirJump\":") + b(canAirJump);
    out += std::string(",\"canTap\":") + b(canTap);
    out += std::string(",\"jumpAssist\":") + b(jumpAssist);
    out += std::string(",\"oneButton\":") + b(oneButton);
    out += ",\"gender\":" + std::to_string(gender) + ",\"skinTone\":" + std::to_string(skinTone);
    out += ",\"skinArmor\":" + std::to_string(skinArmor) + ",\"hairColor\":" + std::to_string(hairColor);
    out += "}";
    return out;
}

}  // namespace paso::game
