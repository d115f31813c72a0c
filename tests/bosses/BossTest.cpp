/*
 * Checks a boss's health and caption, the battle flow that bosses share, and the markers that
 * start the fight and stop the camera. A test builds a BossScene, adds a TestBoss where it needs a
 * controller, sets what is read at the start, calls Begin and then advances by frames or seconds.
 * Health is often written directly, so the controller has to notice the defeat by itself on the
 * next frame. Win counts are read from the saved profile.
 */
#include <gtest/gtest.h>

#include "BossScene.h"
#include "bosses/StartBossBattle.h"
#include "bosses/StopCameraFollow.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"
#include "play/CameraFollow.h"

namespace paso::game::test {
namespace {

// The shared skeleton on its own: an approach that counts its frames (to see it stopped), a counter
// of its own, and something it summoned.
class TestBoss : public BossController {
public:
    // Grows by one per frame while StartBattle runs; a count that stands still shows that the
    // routine was stopped.
    int approachFrames = 0;
    Ref<GameObject> summoned;

protected:
    GameObject* Origin() const override { return nullptr; }
    // The loop has no exit of its own, so it ends only when something outside stops the routine.
    // The minion is made through Spawn so that the defeat can be seen to remove it.
    Routine StartBattle() override {
        summoned = Spawn(Template{"Minion", [](GameObject&) {}}, {2.0f, 0.0f, 0.0f});
        for (;;) {
            ++approachFrames;
            co_await NextFrame{};
        }
    }
    // Borrows the Vivired counter, which is why the tests below look at beatedVivired.
    void CountWin(PlayerDataController& profile) override { profile.UpdateMedalConditionBeatedVivired(); }
};

// Each three full levels of difficulty add one base of 25, and the total is capped at 8 x 25 =
// 200. Difficulty 11 gives 100 + 3 x 25 = 175, and 40 would give 425 but stays at 200. The cap
// also lowers an authored 250.
TEST(BossHealth, DifficultyTableCapsAtEightBases) {
    struct Case {
        float authored;
        int difficulty;
        float expected;
    };
    for (const Case& c :
         {Case{100, 0, 100}, Case{100, 2, 100}, Case{100, 3, 125}, Case{100, 5, 125}, Case{100, 6, 150},
          Case{100, 11, 175}, Case{100, 12, 200}, Case{100, 40, 200}, Case{190, 3, 200}, Case{250, 0, 200}}) {
        SCOPED_TRACE(testing::Message() << c.authored << " at difficulty " << c.difficulty);
        EXPECT_FLOAT_EQ(Boss::HealthFor(c.authored, 25.0f, c.difficulty), c.expected);
    }
    // The component reads the map's difficulty from the profile when it starts.
    BossScene s;
    // Set before Begin, since the boss reads it when it starts: 7 / 3 is 2 whole steps, so 100 + 2
    // x 25 = 150.
    s.data->UpdateMapDifficulty(7);
    s.Begin();
    EXPECT_FLOAT_EQ(s.boss->health, 150.0f);
    EXPECT_FLOAT_EQ(s.boss->currentHealth, 150.0f);
}

TEST(BossHealth, DamageStopsAtZeroAndTheCaptionTruncates) {
    EXPECT_EQ(Boss::Caption("Vivired", 99.9f, 125.7f), "<b><uppercase>Vivired</uppercase></b>   99 / 125");
    EXPECT_EQ(Boss::Caption("Rodiri", 0.0001f, 100.0f), "<b><uppercase>Rodiri</uppercase></b>   0 / 100");

    BossScene s;
    auto& label = s.engine.CreateObject("Caption").AddComponent<Text>();
    s.boss->textName = label;
    s.Begin();
    EXPECT_EQ(label.text, "<b><uppercase>Vivired</uppercase></b>   100 / 100");
    s.boss->TakeDamage(25.0f);
    s.Frames(2);
    // The real health is already 75 here; the caption follows the eased value, which is still
    // above 90 after two frames.
    EXPECT_GT(s.boss->smoothHealth, 90.0f) << "the number eases down";
    EXPECT_EQ(label.text, "<b><uppercase>Vivired</uppercase></b>   " +
                              std::to_string(static_cast<int>(s.boss->smoothHealth)) + " / 100");
    // Long enough for the easing to settle. It comes down from above and the caption truncates, so
    // 75 shows once the value is below 76.
    s.Seconds(4.0f);
    EXPECT_EQ(label.text, "<b><uppercase>Vivired</uppercase></b>   75 / 100");
    EXPECT_NEAR(s.boss->healthBarSmooth, 0.75f, 0.01f);
    // 75 - 80 would be -5.
    s.boss->TakeDamage(80.0f);
    EXPECT_EQ(s.boss->GetHealth(), 0.0f) << "more damage than health left leaves 0, never less";
}

TEST(BossBattle, DefeatAtOneTenthStopsEverythingAndCountsOnce) {
    // One value on the limit and one just above it. The limit is 0.1 points of health, not a tenth
    // of the full 100.
    for (const float health : {0.1f, 0.11f}) {
        SCOPED_TRACE(health);
        BossScene s;
        auto& boss = s.AddController<TestBoss>({"Dead", "Win"});
        s.Begin();
        s.Frames(5);
        s.boss->currentHealth = health;
        s.Frames(1);
        const bool beaten = health <= 0.1f;
        EXPECT_EQ(boss.isDead, beaten);
        if (!beaten) continue;
        // Taken after the frame of the defeat, so the comparison further down covers the two
        // seconds and more in which the ground slows.
        const int frames = boss.approachFrames;
        EXPECT_FALSE(boss.summoned) << "what the boss summoned goes with its defeat";
        EXPECT_EQ(s.Saved().medalConditions.beatedVivired, 1);
        // The ground at 4.4 units per second stops in 2 seconds; then the dialog replaces the bar.
        s.Seconds(1.8f);
        EXPECT_GT(s.tracker->platformSpeed, 0.0f);
        EXPECT_FALSE(s.chat->activeSelf());
        // Brings the total to 2.2 s, just past the two-second stop; the check at 1.8 s lies just
        // before it.
        s.Seconds(0.4f);
        EXPECT_LE(s.tracker->platformSpeed, 0.0f);
        EXPECT_TRUE(s.chat->activeSelf());
        EXPECT_FALSE(s.hud->activeSelf());
        EXPECT_FALSE(boss.anim->GetBool("isMoving"));
        EXPECT_TRUE(boss.anim->IsInState("Dead"));
        EXPECT_EQ(boss.approachFrames, frames) << "the approach stopped at the defeat";
        // The avatar dying afterwards neither counts the win again nor makes the beaten boss cheer.
        s.player->currentEnergy = 0.001f;
        // Takes far more than the 0.001 energy left, so the avatar dies while the boss is already
        // beaten.
        s.player->DrainEnergy(10.0f);
        s.Seconds(1.0f);
        EXPECT_TRUE(boss.isPlayerDead);
        EXPECT_EQ(s.Saved().medalConditions.beatedVivired, 1);
        EXPECT_TRUE(boss.anim->IsInState("Dead"));
    }
}

TEST(BossBattle, AvatarDeathMakesTheBossCheerWithoutCountingAWin) {
    BossScene s(0.5f);
    auto& boss = s.AddController<TestBoss>({"Dead", "Win"});
    s.Begin();
    // The scene starts with 0.5 energy, so this kills the avatar at once while the boss keeps its
    // full health.
    s.player->DrainEnergy(100.0f);
    s.Seconds(1.0f);
    EXPECT_TRUE(boss.isPlayerDead);
    EXPECT_TRUE(boss.anim->IsInState("Win"));
    EXPECT_EQ(s.Saved().medalConditions.beatedVivired, 0) << "losing to a boss is no medal for beating it";
    EXPECT_GT(boss.approachFrames, 40) << "the boss's routines go on; its attack loop ends itself";
    s.Seconds(1.5f);
    EXPECT_TRUE(s.gameOver->activeSelf());
}

TEST(BossBattle, GroundAlreadyStillShowsTheDialogAtOnce) {
    BossScene s;
    auto& boss = s.AddController<TestBoss>({"Dead", "Win"});
    // With no speed to lose there is no slowing down to wait for, so a single frame after the
    // defeat must be enough.
    s.tracker->platformSpeed = 0.0f;
    s.Begin();
    s.boss->currentHealth = 0.0f;
    s.Frames(1);
    EXPECT_TRUE(s.chat->activeSelf());
    EXPECT_FALSE(boss.anim->GetBool("isMoving"));
}

TEST(BossBattle, LeavingCountsTheLevelOnceAndOpensTheWinWindow) {
    BossScene s;
    auto& boss = s.AddController<TestBoss>({"Dead", "Win"});
    s.data->UpdateMapCurrentLevel(9);
    s.Begin();
    // Called twice on purpose: the saved level must go from 9 to 10, not to 11.
    boss.LeaveBattle();
    boss.LeaveBattle();
    EXPECT_EQ(s.Saved().map.currentLevel, 10);
    // The window is due two seconds after leaving; 1.9 s and 2.1 s check both sides of that.
    s.Seconds(1.9f);
    EXPECT_FALSE(s.win->activeSelf());
    s.Seconds(0.2f);
    EXPECT_TRUE(s.win->activeSelf());
}

TEST(BossBattle, ContactHurtsTheAvatarUntilTheBossIsBeaten) {
    for (const bool beaten : {false, true}) {
        SCOPED_TRACE(beaten);
        BossScene s;
        auto& boss = s.AddController<TestBoss>({"Dead", "Win"});
        boss.attackForce = 10.0f;
        s.Begin();
        s.Land();
        if (beaten) {
            s.boss->currentHealth = 0.0f;
            s.Frames(1);
        }
        // Read after the landing and the defeat, so what those cost is not taken for contact
        // damage.
        const float energy = s.player->currentEnergy;
        // Puts the boss's trigger circle right on the avatar; the frames that follow let the
        // physics report the overlap.
        s.root->transform().SetPosition(s.player->transform().position());
        s.Frames(3);
        EXPECT_EQ(s.player->isStuned, !beaten);
        // A loss of up to 0.07 in these frames does not count as a hit.
        EXPECT_EQ(s.player->currentEnergy < energy - 0.07f, !beaten);
    }
}

TEST(BossBattle, SpecialShotHurtsTheBoss) {
    BossScene s;
    s.AddController<TestBoss>({"Dead", "Win"});
    s.Begin();
    s.Land();
    // The circle has a radius of 1, so its near edge is 2 units from the avatar and the shot has
    // to travel to reach it.
    s.root->transform().SetPosition(s.player->transform().position() + Vector3{3.0f, 0.0f, 0.0f});
    s.player->SpecialAttack();
    s.Seconds(0.5f);
    // 100 - 25 = 75; a shot that counted two contacts would leave 50.
    EXPECT_FLOAT_EQ(s.boss->GetHealth(), 75.0f) << "one contact of the shot takes 25";
}

TEST(BossMarkers, PlacedInHalfScreenWidthsAndTheStopLineStopsTheCamera) {
    BossScene s;
    GameObject& eye = s.engine.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = 6.0f;
    auto& follow = eye.AddComponent<CameraFollow>();
    follow.followingPlayer = true;
    auto& start = s.engine.CreateObject("Start").AddComponent<StartBossBattle>();
    start.position = 2.0f;
    GameObject& line = s.engine.CreateObject("Stop");
    line.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    // Thin and 20 units tall, so the avatar meets the line whatever its exact height.
    line.GetComponent<BoxCollider2D>()->SetSize({0.5f, 20.0f});
    auto& stop = line.AddComponent<StopCameraFollow>();
    stop.position = 0.5f;
    s.Begin();
    // Half the view's width. With an aspect of 1.5 it would be 9, putting the start marker at 27
    // and the stop line at 4.5: the start marker lies one half width further than its number, the
    // stop line exactly at it.
    const float half = 6.0f * camera.aspect();
    EXPECT_FLOAT_EQ(start.transform().localPosition().x, 3.0f * half);
    EXPECT_FLOAT_EQ(line.transform().localPosition().x, 0.5f * half);
    // Still following after Begin, so the change below comes from the avatar reaching the line.
    EXPECT_TRUE(follow.followingPlayer);
    s.player->transform().SetPosition({0.5f * half, LevelScreen::kGroundTop + 0.9f, 0.0f});
    s.Frames(3);
    EXPECT_FALSE(follow.followingPlayer);
}

}  // namespace
}  // namespace paso::game::test
