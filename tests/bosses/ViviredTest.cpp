/*
 * Runs Vivired and its ball, bomb and wind as live components in a small scene and checks what
 * they leave behind: object counts, animator states, health, fog and position. The decision tests
 * seed a second generator like the boss's own and make the same draws in the same order, so one
 * draw more or less on either side puts the rest out of step. Templates stand in for the authored
 * objects, and their names are what the scene counts. Time moves only through the scene's frames
 * and seconds, so the waits are chosen to fall between the boss's own timed steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BossScene.h"
#include "bosses/Vivired.h"
#include "bosses/ViviredBall.h"
#include "bosses/ViviredBomb.h"
#include "bosses/ViviredWind.h"
#include "platform/RandomSource.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CameraFog.h"
#include "play/Enemy.h"

namespace paso::game::test {
namespace {

// The empty builder is enough where a test only counts objects by name.
Template Empty(std::string name) {
    return Template{std::move(name), [](GameObject&) {}};
}

// The speed starts at 3, so the 50 checked after a summon can only have been set by the summon.
Template Minion() {
    return Template{"Zombie", [](GameObject& root) { root.AddComponent<Enemy>().speed = 3.0f; }};
}

// A hazard as the stage builds them: a trigger circle on a body that gravity leaves alone.
template <class T>
Template Rolling(std::string name, float radius) {
    // The radius is captured by value because the builder runs at instantiation, after this
    // function has returned. T is added last, when the body and the collider are already on the
    // object.
    return Template{std::move(name), [radius](GameObject& root) {
                        root.SetLayer(AvatarBuilder::kEnemyLayer);
                        root.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
                        auto& circle = root.AddComponent<CircleCollider2D>();
                        circle.SetRadius(radius);
                        circle.SetIsTrigger(true);
                        root.AddComponent<T>();
                    }};
}

Template Wave() {
    return Template{"Wave", [](GameObject& root) {
                        // Three gusts at heights 0, 2 and 4, one for each column of the wind's
                        // pattern table. They are made before the wind component is added, so it
                        // has children to gather.
                        for (int i = 0; i < 3; ++i) {
                            GameObject& gust = root.engine().CreateObject("Gust", &root.transform());
                            gust.transform().SetPosition({0.0f, static_cast<float>(2 * i), 0.0f});
                            gust.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
                        }
                        root.AddComponent<ViviredWind>();
                    }};
}

// Vivired already at its base (its approach ends at once), with stand-in throws and summons.
struct ViviredScene : BossScene {
    ViviredScene() {
        vivired = &AddController<Vivired>({"ShootGood", "ShootBad", "Dead", "Win"});
        GameObject& base = engine.CreateObject("Base");
        // The base is where the boss already stands and the low place is one unit below it; the
        // wind test measures its descent against that one unit.
        base.transform().SetPosition(root->transform().position());
        GameObject& low = engine.CreateObject("Low");
        low.transform().SetPosition(root->transform().position() - Vector3{0.0f, 1.0f, 0.0f});
        vivired->viviredBaseTransform = base;
        vivired->viviredUltimateTransorm = low;
        // Both entries carry the name "Zombie", so a count by that name holds whichever of the two
        // a summon draws.
        vivired->enemies = {Minion(), Minion()};
        vivired->bombs = {Empty("Good"), Empty("Bad")};
        vivired->wind = Wave();
    }
    // Finds objects among the scene's roots only, so a child such as a gust is never listed.
    // Objects marked for destruction are left out, which makes them count as gone even while the
    // engine still holds them.
    std::vector<GameObject*> Named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (Transform* t : engine.roots()) {
            if (t->gameObject().name() == name && !t->gameObject().IsMarkedForDestroy())
                out.push_back(&t->gameObject());
        }
        return out;
    }
    int Count(const std::string& name) const { return static_cast<int>(Named(name).size()); }
    Vivired* vivired = nullptr;
};

// Every decision, replayed from the seed: a throw needs a draw above the running threshold and
// resets it to 7 (then a second draw picks the ball or the bomb); otherwise the threshold falls by
// one and a zombie comes 0.3 s later (a draw picks which of the two).
TEST(ViviredDecisions, ReplayFromTheSeed) {
    struct Case {
        std::uint32_t seed;
        int threshold;
    };
    // The draw runs from 1 to 10. Threshold 0 is below each of these, so the first decision must
    // be a throw; threshold 10 is below none, so it must be a summon. From 4, a draw of 5 or more
    // throws and sets 7, while a draw of 4 or less summons and leaves 3.
    for (const Case& c : {Case{1, 7}, Case{2, 7}, Case{42, 7}, Case{7, 4}, Case{5, 0}, Case{11, 10}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", threshold " << c.threshold);
        ViviredScene s;
        s.vivired->random.Seed(c.seed);
        s.vivired->customRandom = c.threshold;
        RandomSource model(c.seed);
        int threshold = c.threshold, zombies = 0;
        s.Begin();
        // Between decisions, after a summon's zombie has come (each wait may end a frame late).
        s.Seconds(4.0f);
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            const int r = model.Range(1, 11);
            if (threshold < r) {
                threshold = 7;
                // The second draw sits inside the check, which evaluates it once, so the model
                // still uses exactly two draws for a throw.
                EXPECT_TRUE(s.vivired->anim->IsInState(model.Range(0, 2) == 0 ? "ShootGood" : "ShootBad"));
            } else {
                --threshold;
                ++zombies;
                // The result doesn't matter here, as both minions share a name, but the draw must
                // be made to keep the model level with the boss's generator.
                model.Range(0, 2);
            }
            EXPECT_EQ(s.vivired->customRandom, threshold);
            EXPECT_EQ(s.Count("Zombie"), zombies);
            if (c.threshold == 0 && k == 0) {
                EXPECT_EQ(threshold, 7) << "at threshold 0 the decision is a throw";
            }
            if (c.threshold == 10 && k == 0) {
                EXPECT_EQ(zombies, 1) << "at threshold 10 it is a summon";
            }
            // Without the return to idle, a state left from this throw could satisfy the check of
            // the next one.
            s.vivired->anim->Play("Idle");
            s.Seconds(3.0f);
        }
    }
}

TEST(ViviredDecisions, SummonsAreZombiesAtSpeedFiftyAndThrowsComeFromTheEvents) {
    ViviredScene s;
    // No draw exceeds 10, so the first decision is certain to be a summon.
    s.vivired->customRandom = 10;
    s.Begin();
    s.Seconds(3.5f);
    ASSERT_EQ(s.Count("Zombie"), 1);
    const Enemy* zombie = s.Named("Zombie").front()->GetComponent<Enemy>();
    EXPECT_EQ(zombie->enemyType, EnemyType::Zombie);
    EXPECT_FLOAT_EQ(zombie->speed, 50.0f);
    s.vivired->SpawnGoodBomb();
    s.vivired->SpawnBadBomb();
    EXPECT_EQ(s.Count("Good"), 1);
    EXPECT_EQ(s.Count("Bad"), 1);
    // The frame after the health reaches zero lets the defeat take effect before the late event
    // arrives. The count of 0 then covers both the earlier "Good" and the one the late call might
    // have made.
    s.boss->currentHealth = 0.0f;
    s.Frames(1);
    s.vivired->SpawnGoodBomb();
    EXPECT_EQ(s.Count("Good"), 0)
        << "a throw's event after the defeat throws nothing, and the rest is cleared";
}

TEST(ViviredWind, EveryWaveFliesTwoGustsOfOneRow) {
    PlayScene s;
    s.Begin();
    int rows[3] = {};
    for (int i = 0; i < 60; ++i) {
        GameObject& wave = s.engine.Instantiate(Wave(), {0.0f, 0.0f, 0.0f});
        const ViviredWind& wind = *wave.GetComponent<ViviredWind>();
        // The range is asserted rather than expected because the row indexes an array right after;
        // a bad value has to end the test first.
        ASSERT_GE(wind.row, 0);
        ASSERT_LT(wind.row, 3);
        ++rows[wind.row];
        ASSERT_EQ(wind.windChildren.size(), 3u);
        int flying = 0;
        for (std::size_t g = 0; g < 3; ++g) {
            const bool flies = wind.patterns[static_cast<std::size_t>(wind.row)][g] == 1;
            const GameObject& gust = wind.windChildren[g]->gameObject();
            EXPECT_EQ(gust.activeSelf(), flies);
            if (flies) {
                ++flying;
                EXPECT_FLOAT_EQ(gust.GetComponent<Rigidbody2D>()->velocity().x, -8.5f);
            }
        }
        EXPECT_EQ(flying, 2) << "two gusts and one gap";
    }
    // Sixty waves over three rows average 20 each, so more than 5 is a loose bound that still
    // catches a row that hardly ever comes.
    for (int row : rows) EXPECT_GT(row, 5) << "each kind of wave comes up";
    // The table itself: the gap low, in the middle and high.
    const ViviredWind::Pattern expected[3] = {{1, 0, 1}, {0, 1, 1}, {1, 1, 0}};
    GameObject& wave = s.engine.Instantiate(Wave(), {0.0f, 0.0f, 0.0f});
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(wave.GetComponent<ViviredWind>()->patterns[row], expected[row]);
}

TEST(ViviredWind, ABallHitSinksVividedForSixWavesThenItFightsAgain) {
    ViviredScene s;
    s.Begin();
    s.Seconds(3.5f);
    const float baseY = s.root->transform().position().y;
    s.vivired->Hit();
    EXPECT_TRUE(s.vivired->isAngry);
    s.Seconds(3.0f);
    // Read three seconds after the hit, so a decision already under way at the hit can't upset the
    // comparison after the waves.
    const int threshold = s.vivired->customRandom;
    s.Seconds(0.4f);
    EXPECT_LE(s.root->transform().position().y, baseY - 1.0f + 1e-3f) << "down at the low place";
    EXPECT_TRUE(s.vivired->anim->GetBool("Ulti"));
    int waves = 0;
    for (int i = 0; i < 6; ++i) {
        s.Seconds(2.0f);
        // Counts the waves still alive, so the step from 1 to 6 also needs the earlier ones to
        // last through the whole phase.
        const int now = static_cast<int>(s.engine.FindObjectsOfType<ViviredWind>().size());
        EXPECT_EQ(now, waves + 1) << "one wave every 2 seconds";
        waves = now;
    }
    EXPECT_FALSE(s.vivired->isAngry) << "the phase ends as the sixth wave leaves";
    EXPECT_FALSE(s.vivired->anim->GetBool("Ulti"));
    EXPECT_EQ(s.vivired->customRandom, threshold) << "no decision during the wind";
    s.Seconds(4.0f);
    EXPECT_NEAR(s.root->transform().position().y, baseY, 0.06f);
    s.Seconds(3.0f);
    EXPECT_EQ(static_cast<int>(s.engine.FindObjectsOfType<ViviredWind>().size()), 6);
    // The threshold alone could miss a decision: a throw at 7 resets it to 7. The animator state
    // gives such a throw away.
    EXPECT_TRUE(s.vivired->customRandom != threshold || s.vivired->anim->GetCurrentStateName() != "Idle")
        << "the attack loop runs again";
}

TEST(ViviredBall, KickedOrNotItHurtsVivired) {
    for (const bool kick : {true, false}) {
        SCOPED_TRACE(kick);
        ViviredScene s;
        s.Begin();
        s.Land();
        // On the avatar the ball has to be kicked across to the boss; on the boss it touches it
        // straight away. Both paths must end in the same health and the same anger.
        const Vector3 at = kick ? s.player->transform().position() : s.root->transform().position();
        // A Ref turns false once its object is destroyed, which is why the kick case asserts it
        // before reading the ball.
        const Ref<ViviredBall> ball(
            *s.engine.Instantiate(Rolling<ViviredBall>("Ball", 0.4f), at).GetComponent<ViviredBall>());
        ball->launchSpeed = 12.0f;
        s.Frames(3);
        if (kick) {
            ASSERT_TRUE(ball);
            EXPECT_TRUE(ball->isKicked) << "the avatar's touch kicks it";
        }
        s.Seconds(1.5f);
        EXPECT_FLOAT_EQ(s.boss->GetHealth(), 75.0f);
        EXPECT_TRUE(s.vivired->isAngry);
        EXPECT_EQ(s.Count("Ball"), 0);
    }
}

TEST(ViviredBomb, FogThickensInStepsToItsCapAndTheAvatarFliesAwayFromTheBomb) {
    ViviredScene s;
    GameObject& eye = s.engine.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    auto& fog = eye.AddComponent<CameraFog>();
    s.Begin();
    s.Land();
    // The fog is never reset between rounds, so the densities build up: 0.4 is added for each bomb
    // until 1.6, and the last two bombs add nothing.
    const float expected[] = {0.4f, 0.8f, 1.2f, 1.6f, 1.6f, 1.6f};
    for (float density : expected) {
        SCOPED_TRACE(density);
        const float energy = s.player->currentEnergy;
        // The position is read anew each round because the previous bomb has knocked the avatar
        // away.
        const Vector3 at = s.player->transform().position() + Vector3{0.5f, 0.0f, 0.0f};
        s.engine.Instantiate(Rolling<ViviredBomb>("Bomb", 0.3f), at)
            .GetComponent<ViviredBomb>()
            ->launchPower = {30.0f, 0.0f};
        s.Frames(2);
        EXPECT_NEAR(fog.density, density, 1e-4f);
        EXPECT_LT(s.player->currentEnergy, energy);
        EXPECT_TRUE(s.player->isStuned);
        EXPECT_LT(s.player->rbd2D->velocity().x, 0.0f) << "a bomb on the right knocks the avatar left";
        EXPECT_EQ(s.Count("Bomb"), 0);
        s.Seconds(1.0f);
    }
    EXPECT_GT(fog.Opacity(), 0.4f);
    EXPECT_LT(fog.Opacity(), fog.maxOpacity) << "the world still shows through the densest fog";
}

}  // namespace
}  // namespace paso::game::test
