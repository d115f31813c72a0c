#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossScene.h"
#include "bosses/Rodiri.h"
#include "platform/RandomSource.h"
#include "play/Enemy.h"

namespace paso::game::test {
namespace {

Template Marker(std::string name) {
    return Template{std::move(name),
                    [](GameObject& root) { root.AddComponent<Rigidbody2D>().SetGravityScale(0.0f); }};
}

Template Minion() {
    return Template{"Zombie",
                    [](GameObject& root) { root.AddComponent<Enemy>().enemyType = EnemyType::Zombie; }};
}

// Rodiri at its base, with its start there too, so a return from a dash walks no distance.
struct RodiriScene : BossScene {
    explicit RodiriScene(float dashLength = 1.0f) {
        rodiri = &AddController<Rodiri>(
            {"GunAttackDown", "GunAttackUp", "SpawnEnemy", "DashAttack", "Dead", "Win"});
        const Vector3 at = root->transform().position();
        for (const char* name : {"Origin", "Base"}) {
            GameObject& point = engine.CreateObject(name);
            point.transform().SetPosition(at);
            (std::string(name) == "Origin" ? rodiri->rodiriOriginTransform : rodiri->rodiriBaseTransform) =
                point;
        }
        GameObject& dash = engine.CreateObject("DashEnd");
        dash.transform().SetPosition(at - Vector3{dashLength, 0.0f, 0.0f});
        rodiri->rodiriDashTransform = dash;
        for (float y : {0.0f, 2.0f, 0.5f}) {
            GameObject& origin = engine.CreateObject("Gun", &root->transform());
            origin.transform().SetPosition(at + Vector3{-1.0f, y, 0.0f});
            rodiri->projectileOrigin.emplace_back(origin);
        }
        rodiri->projectile = {Marker("Shot"), Minion()};
        rodiri->attackForce = 0.0f;
    }
    Rodiri* rodiri = nullptr;
};

// What the boss did, in order, as the frames show it: "down" and "up" shots, "summon", "dash".
std::vector<std::string> Watch(RodiriScene& s, float seconds) {
    std::vector<std::string> seen;
    std::string last = s.rodiri->anim->GetCurrentStateName();
    const int frames = static_cast<int>(seconds / PlayScene::kStep);
    for (int i = 0; i < frames; ++i) {
        s.Frames(1);
        const std::string now = s.rodiri->anim->GetCurrentStateName();
        if (now != last) {
            if (now == "GunAttackDown") seen.push_back("down");
            if (now == "GunAttackUp") seen.push_back("up");
            if (now == "SpawnEnemy") seen.push_back("summon");
            if (now == "DashAttack") seen.push_back("dash");
            // Back to the idle state at once, so the same kind twice in a row shows twice.
            s.rodiri->anim->Play("Idle");
            last = "Idle";
        }
    }
    return seen;
}

// The decisions replayed from the seed: a shot needs a draw above the threshold and raises it by
// one (a second draw picks the low or the high gun), a summon resets it to 4; after three shots or
// five summons since the last dash, Rodiri dashes, and only the dash resets the counts.
TEST(RodiriDecisions, ReplayFromTheSeedWithTheDashAfterItsCount) {
    for (const std::uint32_t seed : {1u, 3u, 8u, 21u}) {
        SCOPED_TRACE(seed);
        RodiriScene s;
        s.rodiri->random.Seed(seed);
        RandomSource model(seed);
        std::vector<std::string> expected;
        int threshold = 4, shots = 0, summons = 0;
        while (expected.size() < 14) {
            if (threshold < model.Range(1, 11)) {
                ++threshold;
                ++shots;
                expected.push_back(model.Range(0, 2) == 0 ? "down" : "up");
            } else {
                threshold = 4;
                ++summons;
                expected.push_back("summon");
            }
            if (shots > 2 || summons > 4) {
                shots = summons = 0;
                expected.push_back("dash");
            }
        }
        s.Begin();
        std::vector<std::string> seen = Watch(s, 60.0f);
        ASSERT_GE(seen.size(), expected.size());
        seen.resize(expected.size());
        EXPECT_EQ(seen, expected);
    }
}

TEST(RodiriDecisions, ThresholdTenAlwaysSummonsAndAShotComesAfterItsTell) {
    RodiriScene s;
    s.rodiri->customRandom = 10;
    s.Begin();
    s.Seconds(2.5f);
    EXPECT_EQ(s.rodiri->enemyCounter, 1);
    EXPECT_EQ(s.rodiri->customRandom, 4);
    const Enemy* zombie = s.engine.FindObjectOfType<Enemy>();
    ASSERT_NE(zombie, nullptr);
    EXPECT_FLOAT_EQ(zombie->speed, 50.0f);
    EXPECT_EQ(zombie->enemyType, EnemyType::Zombie) << "its kind stays as authored";
    // A shot leaves its gun at 10 units per second to the left.
    s.rodiri->StartRoutine(s.rodiri->SpawnProjectile());
    s.Seconds(0.7f);
    const Rigidbody2D* shot = s.engine.Find("Shot")->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(shot->velocity().x, -10.0f);
}

TEST(RodiriDash, StopsMirroredWhenTheAvatarDiesAndReturnsOtherwise) {
    for (const bool avatarDies : {true, false}) {
        SCOPED_TRACE(avatarDies);
        RodiriScene s(12.0f);
        s.rodiri->projectileCounter = 3;
        const float start = s.root->transform().position().x;
        s.Begin();
        // First decision at 2 s, the count is checked 2 s later, the wind-up takes 1 s.
        s.Seconds(5.2f);
        EXPECT_LT(s.root->transform().position().x, start - 1.0f) << "dashing";
        if (avatarDies) {
            // The first drain below 1 only tires the avatar; the second kills it.
            s.player->DrainEnergy(10000.0f);
            s.player->DrainEnergy(10000.0f);
        }
        s.Seconds(1.5f);
        if (avatarDies) {
            EXPECT_NEAR(s.root->transform().position().x, start - 12.0f, 0.3f);
            EXPECT_LT(s.root->transform().localScale().x, 0.0f) << "still turned round";
            s.Seconds(5.0f);
            EXPECT_NEAR(s.root->transform().position().x, start - 12.0f, 0.3f) << "and it stays";
        } else {
            EXPECT_NEAR(s.root->transform().position().x, start, 0.01f) << "back at its start";
            EXPECT_GT(s.root->transform().localScale().x, 0.0f);
        }
    }
}

}  // namespace
}  // namespace paso::game::test
