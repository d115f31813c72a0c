#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/RandomSource.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "profile/PlayerDataController.h"

namespace paso {
class Animator;
class Camera;
class Rigidbody2D;
}  // namespace paso

namespace paso::game {

class Boss;
class LevelSettings;
class MoveTracker;
class Player;

// What every boss battle shares, so that each boss adds only its approach and attack cycle: the
// start-up at its origin, the defeat (every routine of the boss stops, the ground slows to a stop,
// the victory dialog), the boss's cheer when the avatar dies, contact damage, and leaving a won
// battle for the win window. The boss's Boss component sits on the same object.
class BossController : public Component {
public:
    // The ground's deceleration once the boss is beaten, units per second per second.
    static constexpr float kGroundStop = 2.2f;
    // How fast the avatar coasts to a stop at the defeat (Player::StopMoving's unit).
    static constexpr float kAvatarStop = 2.7f;
    static constexpr float kWinWindowDelay = 2.0f;

    // Contact damage: energy drained and the avatar's knock-back.
    float attackForce = 1.0f;
    Vector2 launchPower{-30.0f, 10.0f};
    std::vector<Ref<GameObject>> hiddenObjectsOnWin;
    Ref<GameObject> winChat;
    Ref<Animator> anim;
    Ref<Player> player;
    Ref<PlayerDataController> playerDataController;
    Ref<MoveTracker> moveTracker;
    Ref<LevelSettings> levelSettings;
    Ref<Camera> mainCamera;
    Ref<Rigidbody2D> rbd;
    // Seconds between attack decisions and the decision's running threshold (defaults per boss).
    float fireRate = 3.0f;
    int customRandom = 7;
    bool isDead = false;
    bool isPlayerDead = false;
    // The boss's own draws, so a test replays its choices from a seed.
    RandomSource random = RandomSource::FromShared();

    // Slows the ground by `speed` units per second each second until it stands.
    Routine OnStop(float speed);
    // Bound in the scene to the end of the victory dialog: the roadmap moves on one level, and the
    // win window follows.
    void LeaveBattle();
    void ActiveWinWindow();

    void OnTriggerEnter2D(Collider2D& other) override;
    std::string Inspect() const override;

protected:
    void Start() override;
    void LateUpdate() override;

    // The transform whose local x is the boss's starting x.
    virtual GameObject* Origin() const = 0;
    // The approach, which ends by starting the attack loop.
    virtual Routine StartBattle() = 0;
    // The boss's profile counter.
    virtual void CountWin(PlayerDataController& profile) = 0;
    // Contact with the avatar's body (Zorariz answers with a strike instead).
    virtual void TouchPlayer(Player& avatar);

    // True once the boss is beaten or the avatar is dead: attack loops end at their next decision.
    bool BattleOver() const;
    // Creates a template the boss throws or summons; the defeat clears what is left of them.
    GameObject& Spawn(const Template& what, Vector3 at);
    void ContactDamage(Player& avatar);
    // A whole number in [1, 10].
    int DrawOneToTen() { return random.Range(1, 11); }

private:
    void Defeat();
    bool AvatarDead() const;

    std::vector<Ref<GameObject>> spawned_;
    bool hadPlayer_ = false;
    bool left_ = false;
};

}  // namespace paso::game
