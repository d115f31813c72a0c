/*
 * Drives Zorariz through its cycle of throws, long throw, platform rain, rest and melee strike,
 * and checks its bombs, platforms and strike area on their own. The throw and rain tests replay
 * the seeded draws in a second generator, which works only while both make the same draws in the
 * same order. Tests call the methods that end or trigger a step, such as SodaRain and
 * ReturnToFire, themselves and put the animator back to idle, so that the next state seen is a new
 * one. Most timing checks come in pairs, one just before the expected moment and one just after
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossScene.h"
#include "bosses/SodaPlatform.h"
#include "bosses/Zorariz.h"
#include "bosses/ZorarizAttack.h"
#include "bosses/ZorarizBomb.h"
#include "platform/RandomSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Camera.h"
#include "play/Enemy.h"
#include "scenes/BossStage.h"

namespace paso::game::test {
namespace {

Template Empty(std::string name) {
    return Template{std::move(name), [](GameObject&) {}};
}

Template Minion(std::string name) {
    return Template{std::move(name), [](GameObject& root) { root.AddComponent<Enemy>(); }};
}

// A trigger on a body that gravity leaves alone, as the stage builds its hazards.
template <class T>
T& Hazard(Engine& engine, std::string name, Vector3 at, int layer, Vector2 size) {
    // Unlike a Template, this makes a live object in the engine at once. The returned reference is
    // good only while that object lives, so a test that expects it to be destroyed wraps it in a
    // Ref.
    GameObject& o = engine.CreateObject(std::move(name));
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    o.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return o.AddComponent<T>();
}

// Zorariz already at its base, on the left of the avatar, with a solid body the avatar can be
// pushed into.
struct ZorarizScene : BossScene {
    ZorarizScene() {
        root->transform().SetPosition({-4.0f, LevelScreen::kGroundTop + 1.3f, 0.0f});
        // The body must be solid for the strike test, where the avatar runs into it.
        root->GetComponent<CircleCollider2D>()->SetIsTrigger(false);
        BossStage::BossLayers(engine);
        root->SetLayer(BossStage::kBossLayer);
        zorariz = &AddController<Zorariz>({"ShootShort", "ShootLong", "MeleeAttack", "Dead", "Win"});
        GameObject& base = engine.CreateObject("Base");
        base.transform().SetPosition(root->transform().position());
        zorariz->zorarizBaseTransform = base;
        // The order matters: the bomb is entry 0 and the enemies are entries 1 and 2, the two
        // values the enemy draw can give.
        zorariz->projectiles = {Empty("Bomb"), Minion("EnemyA"), Minion("EnemyB")};
        // Four platforms for a rain of three, so the shuffle also decides which one is left out.
        zorariz->rainedPlatforms = {Empty("P0"), Empty("P1"), Empty("P2"), Empty("P3")};
        sodas = &engine.CreateObject("SodaPlatforms");
        zorariz->sodaPlatforms = sodas;
    }
    // Looks at roots only and skips what is already marked for destruction, so a bomb that has
    // gone off no longer counts.
    int Count(const std::string& name) const {
        int n = 0;
        for (Transform* t : engine.roots()) {
            n += t->gameObject().name() == name && !t->gameObject().IsMarkedForDestroy() ? 1 : 0;
        }
        return n;
    }
    Zorariz* zorariz = nullptr;
    GameObject* sodas = nullptr;
};

// A bomb needs a draw above the threshold and sets it to 9; an enemy lowers it by one and is one
// of the two kinds, a zombie at speed 50.
TEST(ZorarizThrows, BombOrEnemyReplayFromTheSeed) {
    for (const std::uint32_t seed : {2u, 5u, 13u}) {
        SCOPED_TRACE(seed);
        ZorarizScene s;
        s.zorariz->random.Seed(seed);
        s.Begin();
        RandomSource model(seed);
        // Starting at 8, a draw of 9 or 10 is a bomb and sets 9, after which only a 10 gives
        // another. An enemy at 9 brings it back to 8, so bombs grow likelier with each enemy in a
        // row.
        int threshold = 8, bombs = 0, a = 0, b = 0;
        for (int k = 0; k < 30; ++k) {
            if (threshold < model.Range(1, 11)) {
                threshold = 9;
                ++bombs;
            } else {
                --threshold;
                (model.Range(1, 3) == 1 ? a : b) += 1;
            }
            // Called directly with no frames in between, so the boss's own loop has no chance to
            // take a draw from the same generator.
            s.zorariz->SpawnEnemy();
            ASSERT_EQ(s.zorariz->customRandom, threshold) << k;
        }
        EXPECT_EQ(s.Count("Bomb"), bombs);
        EXPECT_EQ(s.Count("EnemyA"), a);
        EXPECT_EQ(s.Count("EnemyB"), b);
        EXPECT_EQ(s.zorariz->bombCounter, bombs);
        EXPECT_EQ(s.zorariz->enemyCounter, a + b);
        const Enemy* zombie = s.engine.FindObjectOfType<Enemy>();
        ASSERT_NE(zombie, nullptr);
        EXPECT_EQ(zombie->enemyType, EnemyType::Zombie);
        EXPECT_FLOAT_EQ(zombie->speed, 50.0f);
    }
}

TEST(ZorarizThrows, TheThirdBombBringsTheLongThrowAfterTheWait) {
    ZorarizScene s;
    s.Begin();
    s.Seconds(3.1f);
    EXPECT_TRUE(s.zorariz->anim->IsInState("ShootShort"));
    s.zorariz->anim->Play("Idle");
    // The counts are set after the first throw at about 3 s. The long throw must then fall between
    // 6.9 s and 7.2 s after the start, and it clears both counts.
    s.zorariz->bombCounter = 3;
    s.zorariz->enemyCounter = 4;
    s.Seconds(3.8f);
    EXPECT_FALSE(s.zorariz->anim->IsInState("ShootLong")) << "not before the wait is over";
    s.Seconds(0.3f);
    EXPECT_TRUE(s.zorariz->anim->IsInState("ShootLong"));
    EXPECT_EQ(s.zorariz->bombCounter, 0);
    EXPECT_EQ(s.zorariz->enemyCounter, 0);
}

TEST(ZorarizRain, ThreeShuffledPlatformsAtFortyApartThenEighteenSecondsOfRest) {
    ZorarizScene s;
    s.zorariz->random.Seed(4);
    // With the count already at three, the first short throw leads straight to the long one.
    s.zorariz->bombCounter = 3;
    s.Begin();
    // The first throw at 3 s, the long throw after its wait: the attack loop has ended.
    s.Seconds(7.2f);
    ASSERT_TRUE(s.zorariz->anim->IsInState("ShootLong"));
    s.zorariz->anim->Play("Idle");
    // The model starts from the seed again, so the match also shows that the boss made no draw
    // before the rain.
    RandomSource model(4);
    std::vector<std::string> order = {"P0", "P1", "P2", "P3"};
    // Each place swaps with itself or a later one. The last swap can only pick itself, but its
    // draw is part of the replay.
    for (int i = 0; i < 4; ++i) std::swap(order[i], order[model.Range(i, 4)]);
    s.zorariz->SodaRain();
    const auto& rained = s.sodas->transform().children();
    ASSERT_EQ(rained.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rained[i]->gameObject().name(), order[i]);
        // The first platform is at 40, not 0, so the three stand at 40, 80 and 120.
        EXPECT_FLOAT_EQ(rained[i]->position().x, 40.0f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(rained[i]->position().y, 0.0f);
    }
    s.Seconds(17.8f);
    EXPECT_FALSE(s.zorariz->anim->IsInState("ShootShort"));
    s.Seconds(0.4f);
    EXPECT_TRUE(s.zorariz->anim->IsInState("ShootShort")) << "the attack loop again after the rest";
}

TEST(ZorarizRain, APlatformGoesFortyBehindTheCamera) {
    ZorarizScene s;
    GameObject& eye = s.engine.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    // With the camera at x = 2 the limit is 2 - 40 = -38. From -37 the platform covers about 0.7
    // units in 0.16 s and is still there at -37.7; after 0.46 s it would be near -39, so it must
    // be gone.
    eye.transform().SetPosition({2.0f, 0.0f, -10.0f});
    GameObject& platform = s.engine.CreateObject("Soda");
    platform.transform().SetPosition({-37.0f, 0.0f, 0.0f});
    platform.AddComponent<SodaPlatform>();
    const Ref<GameObject> kept(platform);
    s.Begin();
    s.Seconds(0.16f);
    EXPECT_TRUE(kept) << "at 4.4 units a second it is still short of -38";
    s.Seconds(0.3f);
    EXPECT_FALSE(kept);
}

TEST(ZorarizStrike, CancelsTheRestAndTheLoopComesBackThreeSecondsAfter) {
    ZorarizScene s;
    s.zorariz->bombCounter = 3;
    s.Begin();
    s.Land();
    s.Seconds(7.2f);
    s.zorariz->SodaRain();
    s.zorariz->anim->Play("Idle");
    s.Seconds(2.0f);
    // The avatar knocked into Zorariz's body.
    s.player->transform().SetPosition(s.root->transform().position() + Vector3{1.6f, 0.0f, 0.0f});
    // The speed drives the avatar left into the solid body, since the strike starts from the
    // contact.
    s.player->rbd2D->SetVelocity({-8.0f, 0.0f});
    s.Frames(10);
    ASSERT_TRUE(s.zorariz->isAttacking);
    EXPECT_TRUE(s.zorariz->anim->IsInState("MeleeAttack"));
    // Back to idle while the strike is still on, so a second strike begun by the next touch would
    // show in the animator.
    s.zorariz->anim->Play("Idle");
    s.player->rbd2D->SetVelocity({-8.0f, 0.0f});
    s.Frames(10);
    EXPECT_FALSE(s.zorariz->anim->IsInState("MeleeAttack")) << "a touch during a strike starts nothing";
    // Ends the strike by hand. About 16 of the 18 seconds of rest would still be left, so a throw
    // within 3.1 s shows that the old wait was dropped.
    s.zorariz->ReturnToFire();
    EXPECT_FALSE(s.zorariz->isAttacking);
    s.Seconds(2.9f);
    EXPECT_FALSE(s.zorariz->anim->IsInState("ShootShort"));
    s.Seconds(0.2f);
    EXPECT_TRUE(s.zorariz->anim->IsInState("ShootShort"))
        << "3 seconds after the strike, not 18 after the rain";
}

TEST(ZorarizStrike, ClearsBombsAndZombiesAndHurtsTheAvatar) {
    ZorarizScene s;
    s.Begin();
    s.Land();
    const Vector3 at = s.player->transform().position();
    const Ref<Enemy> zombie(Hazard<Enemy>(s.engine, "Zombie", at + Vector3{1.5f, 0.0f, 0.0f},
                                          AvatarBuilder::kEnemyLayer, {0.8f, 1.0f}));
    const Ref<ZorarizBomb> bomb(Hazard<ZorarizBomb>(s.engine, "Bomb", at + Vector3{-1.5f, 0.0f, 0.0f},
                                                    AvatarBuilder::kPickupLayer, {0.5f, 0.5f}));
    // A bomb that stays put is sure to be inside the strike area when that appears.
    bomb->isMoving = false;
    s.Frames(2);
    GameObject& strike = s.engine.CreateObject("Strike");
    strike.transform().SetPosition(at);
    // Four units wide and centred on the avatar, the area reaches 2 to each side, so the zombie
    // and the bomb at 1.5 are both inside.
    strike.AddComponent<BoxCollider2D>().SetSize({4.0f, 3.0f});
    strike.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    strike.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
    auto& area = strike.AddComponent<ZorarizAttack>();
    area.damage = 10.0f;
    const float energy = s.player->currentEnergy;
    s.Frames(3);
    EXPECT_FALSE(zombie);
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(s.player->isStuned);
    EXPECT_NEAR(s.player->currentEnergy, energy - 10.0f * Player::kEnergyPerUnit, 0.01f);
}

TEST(ZorarizBomb, HurtsZorarizByWhatItWouldDrainFromTheAvatar) {
    ZorarizScene s;
    s.Begin();
    s.Land();
    auto& onAvatar =
        Hazard<ZorarizBomb>(s.engine, "Bomb", s.player->transform().position() + Vector3{0.3f, 0, 0},
                            AvatarBuilder::kPickupLayer, {0.5f, 0.5f});
    onAvatar.damage = 20.0f;
    onAvatar.isMoving = false;
    // Energy is kept in its own scale: damage times kEnergyPerUnit is what the avatar loses, while
    // the boss loses the plain 20.
    const float energy = s.player->currentEnergy;
    s.Frames(3);
    EXPECT_NEAR(s.player->currentEnergy, energy - 20.0f * Player::kEnergyPerUnit, 0.005f);
    EXPECT_LT(s.player->rbd2D->velocity().x, 0.0f) << "from the right it knocks the avatar left";
    auto& onBoss = Hazard<ZorarizBomb>(s.engine, "Bomb", s.root->transform().position(),
                                       AvatarBuilder::kPickupLayer, {0.5f, 0.5f});
    onBoss.damage = 20.0f;
    onBoss.isMoving = false;
    s.Frames(3);
    EXPECT_FLOAT_EQ(s.boss->GetHealth(), 80.0f);
    EXPECT_EQ(s.Count("Bomb"), 0);
}

}  // namespace
}  // namespace paso::game::test
