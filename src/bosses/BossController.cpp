/*
 * Carries a boss battle from start-up to win window around hooks that each boss fills in. Start
 * finds the scene's collaborators and launches the boss's StartBattle; from then on LateUpdate
 * polls health and the avatar, and turns either death into a one-time reaction. Defeat sets
 * isDead, which the attack loops read through BattleOver, and hands over to OnStop, which brakes
 * the ground and opens the dialog. LeaveBattle later records progress and schedules the win
 * window.
 */
#include "bosses/BossController.h"

#include "bosses/Boss.h"
#include "platform/Engine.h"
#include "platform/Wait.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "play/LevelSettings.h"
#include "play/MoveTracker.h"
#include "play/Player.h"

namespace paso::game {

void BossController::Start() {
    mainCamera = Camera::Main(engine());
    player = engine().FindObjectOfType<Player>();
    hadPlayer_ = static_cast<bool>(player);
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    moveTracker = engine().FindObjectOfType<MoveTracker>();
    levelSettings = engine().FindObjectOfType<LevelSettings>();
    rbd = GetComponent<Rigidbody2D>();
    // Takes only x from the origin: the height set in the scene stays, and z becomes 0.
    if (const GameObject* origin = Origin()) {
        const Vector3 at = transform().position();
        transform().SetPosition({origin->transform().localPosition().x, at.y, 0.0f});
    }
    if (anim) anim->SetBool("isMoving", true);
    StartRoutine(StartBattle());
}

// A player reference that has gone empty counts as a death, but only if Start found an avatar;
// without hadPlayer_, a scene with none would be lost from its first frame.
bool BossController::AvatarDead() const { return hadPlayer_ && (!player || player->isDead); }

bool BossController::BattleOver() const { return isDead || AvatarDead(); }

void BossController::LateUpdate() {
    const Boss* boss = GetComponent<Boss>();
    // Health stays at or below the threshold in later frames, so the isDead test is what keeps
    // Defeat to a single run.
    if (boss && boss->GetHealth() <= Boss::kDefeatedHealth && !isDead) Defeat();
    if (AvatarDead() && !isPlayerDead) {
        isPlayerDead = true;
        // A beaten boss does not cheer.
        if (!isDead && anim) anim->SetTrigger("Win");
    }
}

void BossController::Defeat() {
    isDead = true;
    // Must come before OnStop is started below, or it would stop that routine too and the dialog
    // would not open.
    StopAllRoutines();
    // What the boss threw or summoned goes with it: nothing can hurt the avatar behind the dialog.
    for (const Ref<GameObject>& thing : spawned_) {
        // Balls and bombs destroy themselves on contact, so an entry may already be empty.
        if (thing) engine().Destroy(*thing);
    }
    spawned_.clear();
    if (player) player->StopMoving(kAvatarStop);
    StartRoutine(OnStop(kGroundStop));
    if (anim) anim->SetTrigger("Dead");
    // The counter of beaten bosses rises once per win, as the stats and the medals read it.
    if (playerDataController) {
        // Counted before the save, so that the saved profile includes this win.
        CountWin(*playerDataController);
        playerDataController->SavePlayerData();
    }
}

Routine BossController::OnStop(float speed) {
    for (;;) {
        if (!moveTracker) break;
        moveTracker->platformSpeed -= speed * time().deltaTime();
        if (!(moveTracker->platformSpeed > 0.0f)) break;
        co_await NextFrame{};
    }
    if (anim) anim->SetBool("isMoving", false);
    // With the boss still alive, the routine ends with the ground and the walk animation stopped;
    // hiding objects and opening the dialog belong to a win.
    if (!isDead) co_return;
    for (const Ref<GameObject>& hidden : hiddenObjectsOnWin) {
        if (hidden) hidden->SetActive(false);
    }
    if (winChat) winChat->SetActive(true);
}

void BossController::LeaveBattle() {
    // The dialog's end may come twice (a tap and its own timer): the level is counted once.
    if (left_) return;
    left_ = true;
    if (playerDataController) {
        playerDataController->UpdateMapCurrentLevel(playerDataController->GetMapCurrentLevel() + 1);
        playerDataController->SavePlayerData();
    }
    Invoke(kWinWindowDelay, [this] { ActiveWinWindow(); });
}

void BossController::ActiveWinWindow() {
    if (levelSettings) levelSettings->WinLevel();
}

void BossController::OnTriggerEnter2D(Collider2D& other) {
    // The avatar's body only: its sword swinging into the boss is no touch of the boss.
    Player* avatar = other.gameObject().GetComponent<Player>();
    if (!avatar || isDead) return;
    TouchPlayer(*avatar);
}

void BossController::TouchPlayer(Player& avatar) { ContactDamage(avatar); }

// The default launchPower has a negative x and a positive y, so the avatar is thrown left and up.
void BossController::ContactDamage(Player& avatar) {
    avatar.Stunt(1.0f);
    avatar.Hit(launchPower);
    avatar.DrainEnergy(attackForce);
}

GameObject& BossController::Spawn(const Template& what, Vector3 at) {
    GameObject& made = engine().Instantiate(what, at);
    // Drops the entries whose objects are already gone, so the list does not grow through a long
    // battle.
    std::erase_if(spawned_, [](const Ref<GameObject>& thing) { return !thing; });
    spawned_.emplace_back(made);
    return made;
}

// Subclasses remove the final brace and append their own fields, so the text must keep ending with
// it.
std::string BossController::Inspect() const {
    return std::string("{\"isDead\":") + (isDead ? "true" : "false") +
           ",\"isPlayerDead\":" + (isPlayerDead ? "true" : "false") +
           ",\"customRandom\":" + std::to_string(customRandom) + ",\"fireRate\":" + std::to_string(fireRate) +
           "}";
}

}  // namespace paso::game
