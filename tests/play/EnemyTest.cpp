#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PlayScene.h"
#include "platform/Ref.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/DeadCollider.h"
#include "play/Destroyer.h"
#include "play/Enemy.h"
#include "play/LevelSettings.h"
#include "play/Projectile.h"
#include "scenes/EnemyBuilder.h"

namespace paso::game::test {
namespace {

constexpr float G = LevelScreen::kGroundTop;
// A raised shelf for the enemies that must not meet the avatar standing on the floor below.
constexpr float kShelf = G + 6.0f;

Enemy& Place(PlayScene& s, EnemyType kind, float x, float groundTop, const EnemyBuilder::Tuning& tuning) {
    return EnemyBuilder::Create(s.engine, kind, {x, groundTop + EnemyBuilder::HalfHeight(kind), 0}, tuning);
}

// The avatar stands still at x = 0 on the floor: nothing it does moves the enemies.
void HoldAvatar(PlayScene& s) {
    s.player->SetMoveEnabled(false);
    s.Land();
    s.Body().SetVelocity({0.0f, 0.0f});
}

// How enemies move, turn and face. Each case stands one enemy on a shelf above the avatar; the walk
// range decides whether the avatar counts as near.
TEST(EnemyMoves, WalkingTurningAndStandingStill) {
    struct Wall {
        float left, right;
    };
    struct Case {
        std::string name;
        EnemyType kind;
        float speed;
        float walkRange;
        float shelfRight;
        int startDirection;
        std::vector<Wall> walls;
        int moved;  // sign of the x change
        int direction;
        bool fell;
    };
    const std::vector<Case> cases = {
        {"a bug never moves, whatever its speed", EnemyType::Bug, 10, 40, 40, -1, {}, 0, -1, false},
        {"speed 0 neither walks nor turns at a wall",
         EnemyType::Zombie,
         0,
         40,
         40,
         -1,
         {{23, 24}},
         0,
         -1,
         false},
        {"a far avatar leaves a zombie standing", EnemyType::Zombie, 10, 5, 40, -1, {}, 0, -1, false},
        {"a near avatar makes it walk, facing its way", EnemyType::Zombie, 10, 40, 40, -1, {}, -1, -1, false},
        {"a zombie walks off a ledge", EnemyType::Zombie, 10, 40, 27, 1, {}, 1, 1, true},
        {"a koopa turns at a ledge and walks back", EnemyType::Koopa, 10, 40, 27, 1, {}, -1, -1, false},
        {"walls on both sides: the right one wins",
         EnemyType::Zombie,
         10,
         40,
         40,
         1,
         {{23.5f, 24.4f}, {25.6f, 26.6f}},
         0,
         -1,
         false},
        {"a wall on the left turns it right", EnemyType::Koopa, 10, 40, 40, -1, {{23, 24}}, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene s;
        LevelScreen::AddBlock(s.engine, "Shelf", 10.0f, c.shelfRight, kShelf - 1.0f, kShelf, false);
        for (const Wall& w : c.walls)
            LevelScreen::AddBlock(s.engine, "Wall", w.left, w.right, kShelf, kShelf + 4, true);
        EnemyBuilder::Tuning tuning = EnemyBuilder::Defaults(c.kind);
        tuning.speed = c.speed;
        tuning.walkRange = c.walkRange;
        Enemy& enemy = Place(s, c.kind, 25.0f, kShelf, tuning);
        enemy.direction = c.startDirection;
        const Ref<GameObject> o(enemy.gameObject());
        s.Begin();
        HoldAvatar(s);
        const float x0 = enemy.transform().position().x;
        s.Seconds(2.5f);
        ASSERT_TRUE(o);
        const float dx = enemy.transform().position().x - x0;
        const int moved = dx > 0.3f ? 1 : (dx < -0.3f ? -1 : 0);
        EXPECT_EQ(moved, c.moved) << "moved by " << dx;
        EXPECT_EQ(enemy.direction, c.direction);
        EXPECT_EQ(enemy.transform().position().y < kShelf - 1.0f, c.fell);
        if (c.speed > 0.0f) {
            EXPECT_FLOAT_EQ(enemy.transform().localScale().x, static_cast<float>(-enemy.direction))
                << "the drawing faces the way it walks";
        }
    }
}

// A near zombie eases into its walk (smoothed) and holds the design's speed: step × speed × 10.
TEST(EnemyMoves, WalkingSpeedIsReachedSmoothly) {
    PlayScene s;
    LevelScreen::AddBlock(s.engine, "Shelf", 10.0f, 40.0f, kShelf - 1.0f, kShelf, false);
    EnemyBuilder::Tuning tuning = EnemyBuilder::Defaults(EnemyType::Zombie);
    tuning.speed = 10.0f;
    tuning.walkRange = 40.0f;
    Enemy& enemy = Place(s, EnemyType::Zombie, 30.0f, kShelf, tuning);
    s.Begin();
    HoldAvatar(s);
    s.Frames(1);
    const float first = enemy.rb->velocity().x;
    s.Seconds(1.0f);
    EXPECT_GT(first, -2.0f * 0.9f) << "not at full speed in its first step";
    EXPECT_NEAR(enemy.rb->velocity().x, -PlayScene::kStep * 10.0f * 10.0f, 0.05f);
    EXPECT_TRUE(enemy.isWalking);
    EXPECT_TRUE(enemy.anim->GetBool("IsWalking"));
}

// What touching an enemy does to the avatar: stun, one drain of the enemy's force, a push away from
// it; a koopa turns back after the touch, a zombie keeps coming.
TEST(EnemyContact, StunDrainKnockBackAndTheKoopasTurn) {
    struct Case {
        EnemyType kind;
        int directionAfter;
    };
    for (const Case& c : {Case{EnemyType::Zombie, -1}, Case{EnemyType::Koopa, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        PlayScene s;
        EnemyBuilder::Tuning tuning = EnemyBuilder::Defaults(c.kind);
        tuning.walkRange = 20.0f;
        Enemy& enemy = Place(s, c.kind, 3.0f, G, tuning);
        s.Begin();
        HoldAvatar(s);
        const float energy = s.player->currentEnergy;
        bool touched = false;
        for (int i = 0; i < 150 && !touched; ++i) {
            s.Frames(1);
            touched = s.player->isStuned;
        }
        ASSERT_TRUE(touched) << "the enemy walked into the avatar";
        EXPECT_NEAR(energy - s.player->currentEnergy, tuning.attackForce * Player::kEnergyPerUnit, 1e-5f);
        s.Frames(2);
        EXPECT_LT(s.Body().velocity().x, -1.0f) << "pushed left, away from the enemy on its right";
        EXPECT_EQ(enemy.direction, c.directionAfter);
    }
}

// The level's camera, looking at (x, 0) with the level's view (half a height of 6).
GameObject& AddCamera(PlayScene& s, float x) {
    GameObject& o = s.engine.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition({x, 0.0f, -10.0f});
    o.AddComponent<Camera>().orthographicSize = 6.0f;
    return o;
}

// Far outside the camera's view an enemy rests: it turns at no wall and its animator holds still.
// Nearer than 3 units to the view it looks around again, so it shows the way it would have turned
// before it can be seen.
TEST(EnemyRest, RestsFarOutsideTheViewAndTurnsBeforeItIsSeen) {
    PlayScene s;
    GameObject& camera = AddCamera(s, 0.0f);
    LevelScreen::AddBlock(s.engine, "Wall", 38.0f, 39.0f, G, G + 4.0f, true);
    Enemy& koopa = Place(s, EnemyType::Koopa, 40.0f, G, EnemyBuilder::Defaults(EnemyType::Koopa));
    koopa.direction = -1;
    s.Begin();
    HoldAvatar(s);
    s.Seconds(1.0f);
    EXPECT_EQ(koopa.direction, -1) << "the wall on its left is not looked for";
    EXPECT_FALSE(koopa.anim->enabled());
    EXPECT_FALSE(koopa.isWalking);

    // 16:9 at half a height of 6: the view reaches 10.67 to each side; the koopa is 1.5 beyond it.
    camera.transform().SetPosition({40.0f - 10.67f - 1.5f, 0.0f, -10.0f});
    s.Frames(1);
    ASSERT_FALSE(camera.GetComponent<Camera>()->InView(koopa.transform().position().xy(), 0.0f));
    EXPECT_EQ(koopa.direction, 1) << "the wall on its left turns it right";
    EXPECT_FLOAT_EQ(koopa.transform().localScale().x, -1.0f) << "and it faces right";
    EXPECT_TRUE(koopa.anim->enabled());
    EXPECT_FALSE(koopa.isWalking) << "the avatar is out of its walk range";

    // A beaten enemy out of view still spins, flies and plays its fall.
    camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
    s.Frames(2);
    ASSERT_FALSE(koopa.anim->enabled());
    koopa.Die();
    s.Frames(1);
    EXPECT_TRUE(koopa.anim->enabled());
    EXPECT_EQ(koopa.anim->GetCurrentStateName(), "Dead");
}

// The avatar's reach does not depend on the camera: a near enemy sees it and walks at it even with the
// camera far away, and one that the avatar is out of reach of reads as seeing nothing.
TEST(EnemyRest, TheAvatarIsSeenAndChasedWhereverTheCameraIs) {
    PlayScene s;
    AddCamera(s, 200.0f);
    Enemy& zombie = Place(s, EnemyType::Zombie, 6.0f, G, EnemyBuilder::Defaults(EnemyType::Zombie));
    Enemy& bug = Place(s, EnemyType::Bug, 5.0f, kShelf, EnemyBuilder::Defaults(EnemyType::Bug));
    LevelScreen::AddBlock(s.engine, "Shelf", 3.0f, 8.0f, kShelf - 1.0f, kShelf, false);
    s.Begin();
    HoldAvatar(s);
    const float x0 = zombie.transform().position().x;
    s.Seconds(0.5f);
    EXPECT_TRUE(zombie.isWalking);
    EXPECT_TRUE(zombie.anim->enabled());
    EXPECT_LT(zombie.transform().position().x, x0 - 0.3f) << "it walks at the avatar";
    EXPECT_FALSE(bug.anim->GetBool("IsAttacking")) << "the bug's sight ray runs level above the avatar";

    // The bug's ray, 6 long, meets the avatar once it looks from its height; moved far, it sees nothing.
    bug.rb->SetGravityScale(0.0f);
    bug.transform().SetPosition({4.0f, G + 0.9f, 0.0f});
    s.Frames(2);
    EXPECT_TRUE(bug.anim->GetBool("IsAttacking"));
    bug.transform().SetPosition({40.0f, G + 0.9f, 0.0f});
    s.Frames(2);
    EXPECT_FALSE(bug.anim->GetBool("IsAttacking"));
}

std::vector<Projectile*> Shots(PlayScene& s) { return s.engine.FindObjectsOfType<Projectile>(); }

// Shooters aim left only and give their shot their own velocity plus 8.5 to the left.
TEST(EnemyShots, AimingAndTheShotsVelocity) {
    struct Case {
        std::string name;
        EnemyType kind;
        float x;
        float speed;
        bool fires;
    };
    const std::vector<Case> cases = {
        {"a turret bug shoots the avatar on its left", EnemyType::Bug, 8.0f, 0.0f, true},
        {"an avatar behind it (to its right) is never shot at", EnemyType::Bug, -8.0f, 0.0f, false},
        {"a walking zombie's shot is faster by its walk", EnemyType::Zombie, 10.0f, 10.0f, true},
        {"a standing zombie's shot is not", EnemyType::Zombie, 10.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene s;
        EnemyBuilder::Tuning tuning = EnemyBuilder::Defaults(c.kind, true);
        tuning.speed = c.speed;
        tuning.walkRange = 20.0f;
        Enemy& enemy = Place(s, c.kind, c.x, G, tuning);
        s.Begin();
        HoldAvatar(s);
        std::set<Projectile*> seen;
        int fired = 0;
        for (int i = 0; i < 100; ++i) {
            const float own = enemy.rb->velocity().x;
            s.Frames(1);
            for (Projectile* shot : Shots(s)) {
                if (!seen.insert(shot).second) continue;
                ++fired;
                const float vx = shot->GetComponent<Rigidbody2D>()->velocity().x;
                EXPECT_NEAR(vx, own - 8.5f, 0.15f) << "the shooter's velocity plus 8.5 to the left";
                if (c.speed > 0.0f) {
                    EXPECT_LT(vx, -9.5f);
                }
            }
        }
        EXPECT_EQ(fired > 0, c.fires) << fired << " shots";
        if (c.fires) {
            EXPECT_LT(s.player->currentEnergy, 3.5f) << "a shot that reaches the avatar drains it";
        }
    }
}

// A dying shooter keeps its loop until it is removed 4 s later; the avatar's death ends the loop.
TEST(EnemyShots, ADyingShooterFiresUntilItIsRemoved) {
    PlayScene s;
    Enemy& enemy = Place(s, EnemyType::Bug, 8.0f, G, EnemyBuilder::Defaults(EnemyType::Bug, true));
    const Ref<GameObject> o(enemy.gameObject());
    s.Begin();
    HoldAvatar(s);
    enemy.Die();
    // Held at the avatar's height instead of flung, so its aim still meets the avatar.
    enemy.rb->SetGravityScale(0.0f);
    enemy.rb->SetVelocity({0.0f, 0.0f});
    std::set<Projectile*> seen;
    for (int i = 0; i < 190; ++i) {
        s.Frames(1);
        for (Projectile* shot : Shots(s)) seen.insert(shot);
    }
    EXPECT_GE(seen.size(), 1u) << "shots while dying";
    EXPECT_TRUE(o) << "removed only after 4 s";
    s.Seconds(0.3f);
    EXPECT_FALSE(o) << "removed 4 s after its death";

    PlayScene t;
    Place(t, EnemyType::Bug, 8.0f, G, EnemyBuilder::Defaults(EnemyType::Bug, true));
    t.Begin();
    HoldAvatar(t);
    t.player->SetDeadStatus(true);
    t.Seconds(3.0f);
    EXPECT_TRUE(Shots(t).empty()) << "no shot at a dead avatar";
}

// Death by the melee swing: it charges the avatar's attack energy once, saves the kill at once, and
// the enemy loses its collider, plays "Dead", is flung, spins, draws in front and goes after 4 s.
TEST(EnemyDeath, MeleeKillChargesSavesAndFlings) {
    PlayScene s;
    EnemyBuilder::Tuning standing = EnemyBuilder::Defaults(EnemyType::Zombie);
    standing.speed = 0.0f;
    Enemy& enemy = Place(s, EnemyType::Zombie, 1.6f, G, standing);
    const Ref<GameObject> o(enemy.gameObject());
    std::vector<int> orders;
    for (SpriteRenderer* part : enemy.mesh->GetComponentsInChildren<SpriteRenderer>(true))
        orders.push_back(part->sortingOrder);
    s.Begin();
    HoldAvatar(s);
    const std::int64_t before = s.data->GetMedalConditionBeatedEnemies();
    s.player->Attack();
    s.Seconds(0.2f);
    ASSERT_TRUE(enemy.isDead);
    EXPECT_FLOAT_EQ(s.player->attackEnergy, 50.0f) << "charged once";
    EXPECT_EQ(s.Saved().medalConditions.beatedEnemies, before + 1) << "saved at once";
    EXPECT_EQ(enemy.GetComponent<CapsuleCollider2D>(), nullptr);
    EXPECT_EQ(enemy.anim->GetCurrentStateName(), "Dead");
    std::vector<int> after;
    for (SpriteRenderer* part : enemy.mesh->GetComponentsInChildren<SpriteRenderer>(true))
        after.push_back(part->sortingOrder);
    ASSERT_EQ(after.size(), orders.size());
    for (std::size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(after[i], orders[i] + 10);
    const float y = enemy.transform().position().y, turn = enemy.transform().localRotation();
    s.Seconds(0.3f);
    EXPECT_GT(enemy.transform().position().y, y + 2.0f) << "flung up";
    EXPECT_LT(enemy.transform().localRotation(), turn - 60.0f) << "spinning clockwise";
    s.Seconds(3.8f);
    EXPECT_FALSE(o);
    EXPECT_FLOAT_EQ(s.player->attackEnergy, 50.0f);
    EXPECT_EQ(s.Saved().medalConditions.beatedEnemies, before + 1);
}

// The special projectile goes through a row of enemies, killing each once and charging nothing.
TEST(EnemyDeath, TheSpecialShotKillsARowEachOnce) {
    PlayScene s;
    std::vector<Enemy*> row;
    for (float x : {3.0f, 4.5f, 6.0f})
        row.push_back(&Place(s, EnemyType::Bug, x, G, EnemyBuilder::Defaults(EnemyType::Bug)));
    s.Begin();
    HoldAvatar(s);
    const std::int64_t before = s.data->GetMedalConditionBeatedEnemies();
    s.player->attackEnergy = 100.0f;
    s.player->SpecialAttack();
    s.Seconds(0.6f);
    for (Enemy* e : row) EXPECT_TRUE(e->isDead);
    EXPECT_EQ(s.Saved().medalConditions.beatedEnemies, before + 3);
    EXPECT_FLOAT_EQ(s.player->attackEnergy, 0.0f) << "the special attack earns no attack energy";
}

// The kill zone ends the run even with energy left (the game-over window, not the empty-energy one)
// and takes the avatar's controller; enemies falling in are removed, and so is whatever touches a
// destroyer.
TEST(EnemyLevelEdges, KillZoneAndDestroyer) {
    PlayScene s;
    GameObject& level = s.engine.CreateObject("Level");
    auto& settings = level.AddComponent<LevelSettings>();
    GameObject& gameOver = s.engine.CreateObject("GameOver");
    GameObject& empty = s.engine.CreateObject("Empty");
    settings.gameOverWindow = gameOver;
    settings.emptyEnergyWindow = empty;
    settings.winWindow = s.engine.CreateObject("Win");
    settings.pauseWindow = s.engine.CreateObject("Pause");
    GameObject& zone = s.engine.CreateObject("DeadCollider");
    zone.transform().SetPosition({30.0f, G + 1.0f, 0});
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({4.0f, 2.0f});
    zone.AddComponent<DeadCollider>();
    const Ref<GameObject> fallen(
        Place(s, EnemyType::Bug, 30.0f, G + 3.0f, EnemyBuilder::Defaults(EnemyType::Bug)).gameObject());
    GameObject& destroyer = s.engine.CreateObject("Destroyer");
    destroyer.transform().SetPosition({-10.0f, G + 1.0f, 0});
    destroyer.AddComponent<BoxCollider2D>().SetSize({1.0f, 2.0f});
    destroyer.AddComponent<Destroyer>();
    EnemyBuilder::Tuning walker = EnemyBuilder::Defaults(EnemyType::Zombie, true);
    walker.walkRange = 30.0f;
    const Ref<GameObject> walked(Place(s, EnemyType::Zombie, -8.0f, G, walker).gameObject());
    s.Begin();
    s.Seconds(1.0f);
    EXPECT_FALSE(fallen) << "an enemy in the kill zone is removed";
    EXPECT_FALSE(walked) << "an enemy walking into a destroyer is removed";
    const Ref<GameObject> shot(
        s.engine.Instantiate(EnemyBuilder::Shot(EnemyType::Bug, walker), {-8.0f, G + 1.0f, 0}));
    shot->GetComponent<Rigidbody2D>()->SetVelocity({-8.5f, 0.0f});
    s.Seconds(0.5f);
    EXPECT_FALSE(shot) << "a shot flying into a destroyer is removed";

    ASSERT_GT(s.player->currentEnergy, 3.0f);
    const Ref<GameObject> avatar(s.player->gameObject());
    s.Seconds(4.0f);
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->GetComponent<Player>(), nullptr) << "the avatar's controller is taken away";
    EXPECT_TRUE(gameOver.activeSelf()) << "with energy left the game-over window shows";
    EXPECT_FALSE(empty.activeSelf());
    EXPECT_GT(s.Saved().avatar.currentEnergy, 3.0f);
}

}  // namespace
}  // namespace paso::game::test
