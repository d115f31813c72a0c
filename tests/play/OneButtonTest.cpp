// One-button play: every button jumps, the same press does the ground, air and wall jumps, and the
// avatar strikes by itself what is in reach. Headless levels with the authored avatar and enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayScene.h"
#include "platform/SettingsStore.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Image.h"
#include "play/AttackCollider.h"
#include "play/BossTarget.h"
#include "play/DialogPanel.h"
#include "play/Enemy.h"
#include "play/SpecialAttack.h"
#include "play/TiledMap.h"
#include "scenes/EnemyBuilder.h"
#include "scenes/LevelSectionBuilder.h"

namespace paso::game::test {
namespace {

constexpr float G = LevelScreen::kGroundTop;

// The mode as the settings pop-up stores it, for the scenes built while it lives.
struct Mode {
    explicit Mode(bool on, bool assist = false) {
        if (on) SettingsStore::SetInt(Player::kOneButtonKey, 1);
        if (assist) SettingsStore::SetInt(Player::kJumpAssistKey, 1);
    }
    ~Mode() {
        SettingsStore::DeleteKey(Player::kOneButtonKey);
        SettingsStore::DeleteKey(Player::kJumpAssistKey);
    }
};

struct Button {
    const char* name;
    std::function<void(Input&, bool)> inject;
    // Whether it jumps with the mode off too (Space and a controller's A are the jump button).
    bool jumpButton;
};

const std::vector<Button>& Buttons() {
    static const std::vector<Button> buttons = {
        {"Space", [](Input& i, bool d) { d ? i.InjectKeyDown(Key::Space) : i.InjectKeyUp(Key::Space); },
         true},
        {"Return", [](Input& i, bool d) { d ? i.InjectKeyDown(Key::Return) : i.InjectKeyUp(Key::Return); },
         false},
        {"X key", [](Input& i, bool d) { d ? i.InjectKeyDown(Key::X) : i.InjectKeyUp(Key::X); }, false},
        {"pad A", [](Input& i, bool d) { i.InjectControllerButton(ControllerButton::A, d); }, true},
        {"pad B", [](Input& i, bool d) { i.InjectControllerButton(ControllerButton::B, d); }, false},
        {"pad X", [](Input& i, bool d) { i.InjectControllerButton(ControllerButton::X, d); }, false},
        {"pad Y", [](Input& i, bool d) { i.InjectControllerButton(ControllerButton::Y, d); }, false},
    };
    return buttons;
}

// Down for a frame, then up: the jump goes off in the next physics step.
void Press(PlayScene& s, const Button& b) {
    b.inject(*s.input, true);
    s.Frames(1);
    b.inject(*s.input, false);
    s.Frames(1);
}

TEST(OneButtonJumps, AnyButtonDoesTheGroundAirAndWallJumps) {
    for (const Button& b : Buttons()) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(b.name) + (on ? ", one button" : ", mode off"));
            const Mode mode(on);
            const bool jumps = on || b.jumpButton;
            {
                PlayScene s;
                s.Begin();
                s.Land();
                EXPECT_EQ(s.player->oneButton, on) << "read from the settings";
                Press(s, b);
                EXPECT_EQ(s.Body().velocity().y > 5.0f, jumps) << "from the ground";
                if (on) {
                    EXPECT_FALSE(s.player->isAttacking) << "no button attacks in this mode";
                }
                if (jumps) {
                    EXPECT_TRUE(s.player->canAirJump) << "a ground jump keeps the air jump";
                    for (int i = 0; i < 100 && s.Body().velocity().y > 1.0f; ++i) s.Frames(1);
                    Press(s, b);
                    EXPECT_GT(s.Body().velocity().y, 5.0f) << "the second press in the air";
                    EXPECT_FALSE(s.player->canAirJump) << "was the air jump";
                }
            }
            if (!jumps) continue;
            PlayScene s;
            LevelScreen::AddBlock(s.engine, "Wall", 3.0f, 4.0f, G + 0.5f, G + 12.0f, true);
            s.Begin();
            s.player->transform().SetPosition({2.3f, G + 4.0f, 0});
            s.Body().SetVelocity({0, 0});
            s.Frames(2);
            ASSERT_TRUE(s.player->isWalled);
            Press(s, b);
            EXPECT_GT(s.Body().velocity().y, 5.0f) << "off the wall";
            EXPECT_EQ(s.player->movementDirection, -1) << "a wall jump turns the avatar";
        }
    }
}

// The jump assist keeps working on top: a press a moment before landing waits for the ground.
TEST(OneButtonJumps, TheJumpAssistKeepsAnEarlyPress) {
    for (bool assist : {true, false}) {
        SCOPED_TRACE(assist ? "assisted" : "no assist");
        const Mode mode(true, assist);
        PlayScene s(3.5f, {0.0f, G + 4.0f, 0.0f});
        s.Begin();
        s.player->canAirJump = false;
        // About four steps before the feet touch: too early without the assist.
        for (int i = 0; i < 200 && s.player->transform().position().y > G + 2.2f; ++i) s.Frames(1);
        ASSERT_FALSE(s.player->isGrounded);
        Press(s, Buttons()[6]);
        bool rose = false;
        for (int i = 0; i < 10 && !rose; ++i) {
            s.Frames(1);
            rose = s.Body().velocity().y > 5.0f;
        }
        EXPECT_EQ(rose, assist);
    }
}

// What a boss is to the avatar's attacks, with a switch for a beaten one.
class TestBoss : public BossTarget {
public:
    bool hurt = true;
    int hits = 0;
    void TakeDamage(float) override { ++hits; }
    bool CanBeHurt() const override { return hurt; }
};

TestBoss& AddBoss(PlayScene& s, float x, bool hurt) {
    GameObject& o = s.engine.CreateObject("Boss");
    o.SetLayer(AvatarBuilder::kEnemyLayer);
    o.transform().SetPosition({x, G + 1.0f, 0});
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    o.AddComponent<BoxCollider2D>().SetSize({1.5f, 2.0f});
    auto& boss = o.AddComponent<TestBoss>();
    boss.hurt = hurt;
    return boss;
}

enum class Motion { Stands, Runs, Drops };

// The avatar stands at x = 0, runs from there, or runs off from a jump's height there, for 2 s. A bug
// (1.4 wide, it never walks) stands where the case puts it; the swings, the shots and the hits tell what the
// avatar did by itself.
TEST(OneButtonAttacks, WhatIsInReachIsStruckOncePerSwing) {
    struct Case {
        std::string name;
        bool on;
        Motion motion;
        float bugX;
        float bugGround;
        float charge;
        float bossX;  // no boss at 0
        bool bossHurt;
        bool swingKills;
        int swings;
        int shots;
        bool bugAliveAfter;
    };
    const Case cases[] = {
        // Standing, the reach is the swing's own area, 1.55 ahead of the avatar's centre: a bug at 2.0
        // still meets it, one at 2.4 does not.
        {"a bug in reach is struck", true, Motion::Stands, 1.8f, G, 0, 0, true, true, 1, 0, false},
        {"a bug at the reach's far end", true, Motion::Stands, 2.0f, G, 0, 0, true, true, 1, 0, false},
        {"a bug just out of reach", true, Motion::Stands, 2.4f, G, 0, 0, true, true, 0, 0, true},
        {"a bug behind", true, Motion::Stands, -1.8f, G, 0, 0, true, true, 0, 0, true},
        {"a bug on a shelf above", true, Motion::Stands, 1.8f, G + 2.6f, 0, 0, true, true, 0, 0, true},
        {"the mode off", false, Motion::Stands, 1.8f, G, 0, 0, true, true, 0, 0, true},
        // Running at it: struck before it touches the avatar, with one swing.
        {"running at a bug", true, Motion::Runs, 8.0f, G, 0, 0, true, true, 1, 0, false},
        {"running with the mode off", false, Motion::Runs, 8.0f, G, 0, 0, true, true, 0, 0, true},
        // Running down from a jump's height onto it: struck in the air before the touch.
        {"coming down onto a bug", true, Motion::Drops, 1.5f, G, 0, 0, true, true, 1, 0, false},
        // A bug the swing cannot kill stays in reach: one swing per cooldown (0.45 s) in 2 s.
        {"a bug that stays", true, Motion::Stands, 1.8f, G, 0, 0, true, false, 5, 0, true},
        {"charged, a bug far ahead in the shot's lane", true, Motion::Stands, 9.0f, G, 100, 0, true, true, 0,
         1, false},
        {"charged, a bug in reach: the shot", true, Motion::Stands, 1.8f, G, 100, 0, true, true, 0, 1, false},
        {"charged, the bug on a shelf", true, Motion::Stands, 9.0f, G + 2.6f, 100, 0, true, true, 0, 0, true},
        {"charged, nothing ahead", true, Motion::Stands, -4.0f, G, 100, 0, true, true, 0, 0, true},
        {"charged, a boss ahead", true, Motion::Stands, -4.0f, G, 100, 8.0f, true, true, 0, 1, true},
        {"charged, a beaten boss ahead", true, Motion::Stands, -4.0f, G, 100, 8.0f, false, true, 0, 0, true},
        {"charged, the mode off", false, Motion::Stands, 9.0f, G, 100, 0, true, true, 0, 0, true},
        // The swing does not hurt a boss: the avatar does not swing at one.
        {"a boss in reach, not charged", true, Motion::Stands, -4.0f, G, 0, 1.8f, true, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mode mode(c.on);
        PlayScene s(3.5f, {0.0f, c.motion == Motion::Drops ? G + 3.0f : G + 0.9f, 0.0f});
        if (c.bugGround > G) {
            LevelScreen::AddBlock(s.engine, "Shelf", 1.0f, 12.0f, c.bugGround - 0.5f, c.bugGround, false);
        }
        Enemy& bug = EnemyBuilder::Create(
            s.engine, EnemyType::Bug, {c.bugX, c.bugGround + EnemyBuilder::HalfHeight(EnemyType::Bug), 0});
        TestBoss* boss = c.bossX != 0.0f ? &AddBoss(s, c.bossX, c.bossHurt) : nullptr;
        s.player->SetMoveEnabled(c.motion != Motion::Stands);
        s.player->attackEnergy = c.charge;
        if (!c.swingKills) s.engine.Destroy(*s.player->attackCollider->GetComponent<AttackCollider>());
        int actions = 0;
        bool was = false, hurt = false;
        for (int frame = 0; frame < 100; ++frame) {
            s.Frames(1);
            if (s.player->isAttacking && !was) ++actions;
            was = s.player->isAttacking;
            hurt = hurt || s.player->isStuned;
        }
        const int shots = static_cast<int>(s.engine.FindObjectsOfType<SpecialAttack>().size());
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(actions - shots, c.swings) << "swings";
        EXPECT_EQ(!bug.isDead, c.bugAliveAfter);
        if (boss) {
            EXPECT_EQ(boss->hits, c.shots) << "the shot reached the boss";
        }
        if (c.motion != Motion::Stands && c.on) {
            EXPECT_FALSE(hurt) << "struck before it touched";
        }
    }
}

// The level's controls: in one-button play a screen-wide jump control lies behind the others, the
// attack button goes, the special button stays as a gauge a tap goes through, and a controller's B jumps
// instead of pausing; Escape still pauses.
TEST(OneButtonControls, TheLevelsButtonsAndPause) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "one button" : "mode off");
        const Mode mode(on);
        PlayScene s;
        Transform& canvas = LevelScreen::AddInterface(s.engine, "LevelScreen");
        s.Begin();
        s.Land();
        s.Seconds(0.5f);
        const auto shown = [&](const char* name) { return canvas.Find(name)->gameObject().activeSelf(); };
        EXPECT_EQ(shown("TapArea"), on);
        EXPECT_EQ(canvas.Find("TapArea")->GetSiblingIndex(), 0) << "behind every other control";
        EXPECT_TRUE(shown("JumpButton"));
        EXPECT_EQ(shown("AttackButton"), !on);
        EXPECT_TRUE(shown("SpecialButton")) << "the gauge of the special's charge";
        EXPECT_EQ(canvas.Find("SpecialButton")->gameObject().GetComponent<Image>()->raycastTarget, !on)
            << "in one-button play a tap on the gauge goes through to the jump";
        Press(s, Buttons()[4]);
        EXPECT_EQ(s.engine.time().timeScale() > 0.0f, on) << "B jumps or pauses";
        EXPECT_EQ(s.Body().velocity().y > 5.0f, on);
        if (on) {
            s.input->InjectKeyDown(Key::Escape);
            s.Frames(1);
            s.input->InjectKeyUp(Key::Escape);
            s.Frames(1);
            EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 0.0f) << "Escape pauses";
        }
    }
}

// The tutorial's attack hint speaks of the attack button; in one-button play it says what the avatar
// does by itself. The other hints are the same in both.
TEST(OneButtonControls, TheTutorialSaysTheAvatarAttacksByItself) {
    std::string error;
    const auto map = TiledMap::Load("levels/pradera/tutorial.tmj", error);
    ASSERT_TRUE(map) << error;
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "one button" : "mode off");
        const Mode mode(on);
        PlayScene s;
        LevelScreen::AddInterface(s.engine, "LevelScreen");
        LevelSectionBuilder::Build(s.engine.CreateObject("Section"), *map, "pradera");
        std::vector<std::string> lines;
        for (const DialogPanel* d : s.engine.FindObjectsOfType<DialogPanel>(true))
            lines.insert(lines.end(), d->sentences.begin(), d->sentences.end());
        const auto shown = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_EQ(shown("¡Un bicho! Tu héroe lo ataca solo."), on);
        EXPECT_EQ(shown("¡Un bicho! Toca el botón rosa para atacar."), !on);
        EXPECT_TRUE(shown("En el aire, toca otra vez: ¡doble salto!"));
    }
}

}  // namespace
}  // namespace paso::game::test
