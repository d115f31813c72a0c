/*
 * Plays the avatar in headless levels and checks its jump rules, what spends its energy, how keys
 * and a controller reach it, the special attack, and the look taken from the profile. A case
 * builds its own PlayScene, adds blocks or objects where it needs them, calls Begin() for the
 * first frame and often Land(), then acts through the player's methods or injected input. It steps
 * frames before reading the player, the body, the log or the saved profile. The settings store is
 * shared between scenes, so the jump assist is stored before a scene is built and removed after
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PlayScene.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/SpriteFrames.h"
#include "play/AttackButton.h"
#include "play/SpecialAttack.h"

namespace paso::game::test {
namespace {

// Top of the floor PlayScene lays; the heights in the cases are offsets from it.
constexpr float G = LevelScreen::kGroundTop;

// The jump rules, each from a set-up that puts the avatar where the rule matters.
TEST(PlayerJump, RequestsAndTheThreeJumps) {
    struct Case {
        std::string name;
        // Runs once the avatar has landed and just before the request, so it can move the avatar
        // or switch abilities off.
        std::function<void(PlayScene&)> setUp;
        // Whether isJumping is set right after Jump(), before a step has run. A request can be
        // kept and still lead to no jump, as just above the floor.
        bool requestKept;
        // What the step after the request shows.
        bool rises;
        // The movementDirection after the step: 1 while it runs towards +x, -1 once a wall jump
        // has turned it.
        int direction;
    };
    // The near face is at x = 3. The bottom decides the case: at G the wall meets the floor, at G
    // + 0.5 it leaves a gap above it.
    const auto wall = [](PlayScene& s, float bottom) {
        LevelScreen::AddBlock(s.engine, "Wall", 3.0f, 4.0f, bottom, G + 12.0f, true);
    };
    const Case cases[] = {
        {"a ground jump", [](PlayScene&) {}, true, true, 1},
        // A press while stunned is not remembered for later (it would fire once the stun ends).
        {"stunned", [](PlayScene& s) { s.player->Stunt(1.0f); }, false, false, 1},
        {"jumping switched off", [](PlayScene& s) { s.player->SetJumpEnabled(false); }, false, false, 1},
        // Standing against a wall on the floor: only the wall bump, whose stun refuses the press.
        {"against a wall on the ground",
         [&](PlayScene& s) {
             // The wall must exist before the avatar is put beside it, as the single frame that
             // follows has to find the contact and start the stun.
             wall(s, G);
             s.Body().SetVelocity({0, 0});
             s.player->transform().SetPosition({2.35f, G + 0.85f, 0});
             s.Frames(1);
         },
         false, false, 1},
        // In the air against a wall it is a wall jump even without the air jump.
        {"against a wall in the air without the air jump",
         [&](PlayScene& s) {
             wall(s, G + 0.5f);
             s.player->transform().SetPosition({2.3f, G + 4.0f, 0});
             s.Body().SetVelocity({0, 0});
             s.Frames(2);
             // Cleared only after the two frames that find the wall, so a rise can come from
             // nothing but the wall jump.
             s.player->canAirJump = false;
         },
         true, true, -1},
        // Just above a platform the near-ground probe blocks the second jump.
        {"air jump just above the floor",
         [](PlayScene& s) {
             // Only 0.4 above the height the avatar is built at: off the floor, yet near enough
             // for the probe to find it.
             s.player->transform().SetPosition({0, G + 1.3f, 0});
             s.Frames(1);
         },
         true, false, 1},
        {"air jump high up",
         [](PlayScene& s) {
             s.player->transform().SetPosition({0, G + 4.0f, 0});
             // Stops the motion left from the run, so the request meets an avatar that has barely
             // begun to fall.
             s.Body().SetVelocity({0, 0});
             s.Frames(1);
         },
         true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene s;
        s.Begin();
        s.Land();
        c.setUp(s);
        // Taken after the set-up, because some cases leave the avatar already falling.
        const float before = s.Body().velocity().y;
        s.player->Jump();
        EXPECT_EQ(s.player->isJumping, c.requestKept);
        s.Frames(1);
        EXPECT_FALSE(s.player->isJumping) << "a request lasts one physics step";
        const float after = s.Body().velocity().y;
        if (c.rises) {
            EXPECT_GT(after, 5.0f);
        } else {
            // A falling avatar has a negative speed, so the limit is counted from 0 at least:
            // before = -3 allows up to 1, before = 0.2 up to 1.2. Both stay well under the 5 that
            // marks a jump.
            EXPECT_LT(after, std::max(before, 0.0f) + 1.0f);
        }
        EXPECT_EQ(s.player->movementDirection, c.direction);
    }
}

// The jump assist forgives a press that comes a little late off a ledge or a little early before a
// landing; switched off, both presses do nothing, as the jumps were designed.
TEST(PlayerJump, AssistForgivesLateAndEarlyPresses) {
    struct Case {
        std::string name;
        bool assist;
        // Picks the set-up: running off a ledge, or dropping to the floor with the air jump spent.
        bool offLedge;
        // Steps after leaving the ledge, or before landing, at which the press comes.
        int steps;
        bool groundJump;
    };
    // A step is 0.02 s, so the late presses come 0.06 s and 0.18 s after the first airborne frame,
    // and the early ones 0.08 s and 0.2 s before landing. The cases bracket the assist's limits
    // without fixing their exact values.
    const Case cases[] = {
        {"late off a ledge, no assist", false, true, 3, false},
        {"late off a ledge, assisted", true, true, 3, true},
        {"too late off a ledge, assisted", true, true, 9, false},
        {"early before landing, no assist", false, false, 4, false},
        {"early before landing, assisted", true, false, 4, true},
        {"too early before landing, assisted", true, false, 10, false},
    };
    const float ledgeTop = G + 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the scene is built, since the player takes the assist from the
        // settings.
        if (c.assist) SettingsStore::SetInt(Player::kJumpAssistKey, 1);
        if (c.offLedge) {
            PlayScene s(3.5f, {0.0f, ledgeTop + 0.9f, 0.0f});
            // Ends at x = 3, so the avatar, running by itself from x = 0, leaves it without a
            // press.
            LevelScreen::AddBlock(s.engine, "Ledge", -20.0f, 3.0f, G, ledgeTop, false);
            s.Begin();
            s.Land();
            EXPECT_EQ(s.player->jumpAssist, c.assist) << "read from the settings";
            // Stops at the first airborne frame, from which the case's steps are counted. The cap
            // of 200 frames is 4 s; the assertion after it catches a run that never left the
            // ledge.
            for (int i = 0; i < 200 && s.player->isGrounded; ++i) s.Frames(1);
            ASSERT_FALSE(s.player->isGrounded);
            s.Frames(c.steps);
            ASSERT_FALSE(s.player->isGrounded);
            s.player->Jump();
            s.Frames(1);
            // A ground jump leaves the air jump for later; an air jump spends it.
            EXPECT_EQ(s.Body().velocity().y > 5.0f && s.player->canAirJump, c.groundJump);
        } else {
            // The air jump is spent, so a press in the air has nothing to do but wait for the floor.
            const auto drop = [](PlayScene& s) {
                s.Begin();
                s.player->canAirJump = false;
            };
            // Steps from the start of the drop to the landing, measured in a rehearsal. The clock
            // is virtual with a fixed step, so the same drop in a second scene takes the same
            // number.
            int fall = 0;
            {
                // Kept in its own block so that it is gone before the next scene starts: a
                // PlayScene sets the shared data folder when built and clears it when destroyed.
                PlayScene dry(3.5f, {0.0f, G + 4.0f, 0.0f});
                drop(dry);
                for (; fall < 200 && !dry.player->isGrounded; ++fall) dry.Frames(1);
            }
            PlayScene s(3.5f, {0.0f, G + 4.0f, 0.0f});
            drop(s);
            // Leaves the case's number of steps to the landing: with a fall of 40 and 4 steps, the
            // press comes after 36.
            s.Frames(fall - c.steps);
            ASSERT_FALSE(s.player->isGrounded);
            s.player->Jump();
            bool rose = false;
            // Covers the rest of the fall and four steps more, in which a remembered press has to
            // show as a jump.
            for (int i = 0; i < c.steps + 4 && !rose; ++i) {
                s.Frames(1);
                rose = s.Body().velocity().y > 5.0f;
            }
            EXPECT_EQ(rose, c.groundJump);
        }
        // Without this the next case would inherit the assist.
        SettingsStore::DeleteKey(Player::kJumpAssistKey);
    }
}

// Energy is the child's earned activity: these are the rules that spend it.
TEST(PlayerEnergy, DrainsTiredAndDeath) {
    {
        SCOPED_TRACE("running on the ground costs 0.7 units a second");
        PlayScene s(3.0f);
        s.Begin();
        s.Land();
        // Read after landing, so only running on the ground is measured; the second that follows
        // is 50 steps.
        const float start = s.player->currentEnergy;
        s.Seconds(1.0f);
        EXPECT_NEAR(start - s.player->currentEnergy, 0.7f * Player::kEnergyPerUnit, 0.0005f);
        EXPECT_FLOAT_EQ(s.data->GetAvatarCurrentEnergy(), s.player->currentEnergy)
            << "the profile follows every drain";
    }
    {
        SCOPED_TRACE("groundedWithoutPlatform: free running and no wall bump");
        PlayScene s(3.0f);
        // Set before the first frame, so no step of the run is charged and the total can be
        // compared with the starting 3.0.
        s.player->groundedWithoutPlatform = true;
        LevelScreen::AddBlock(s.engine, "Wall", 3.0f, 4.0f, G, G + 12.0f, true);
        s.Begin();
        s.Seconds(1.5f);
        EXPECT_FLOAT_EQ(s.player->currentEnergy, 3.0f);
        EXPECT_FALSE(s.player->isStuned);
        EXPECT_GE(s.Body().velocity().x, 0.0f) << "pressed against the wall, never thrown back";
    }
    {
        // The first drain below 1 only tires, even when it also goes below 0; the next one kills.
        SCOPED_TRACE("the first drain below 1");
        PlayScene s(0.004f);
        // Keeps running from draining, so the explicit calls below are the first and second
        // drains.
        s.player->groundedWithoutPlatform = true;
        s.Begin();
        s.player->DrainEnergy(1.0f);
        EXPECT_LT(s.player->currentEnergy, 0.0f);
        EXPECT_TRUE(s.player->isTired);
        EXPECT_FALSE(s.player->isDead);
        EXPECT_FLOAT_EQ(s.player->runSpeed, 45.0f);
        EXPECT_FLOAT_EQ(s.player->jumpPower, 850.0f);
        EXPECT_TRUE(s.player->anim->GetBool("IsTired"));
        EXPECT_TRUE(s.player->sweetParticle->activeSelf());
        // Marked before the drain that kills, so the search sees only lines logged from then on.
        const std::size_t mark = Log::Mark();
        s.player->DrainEnergy(1.0f);
        EXPECT_TRUE(s.player->isDead);
        s.Seconds(0.6f);
        bool dead = false;
        for (const LogLine& l : Log::Since(mark)) dead = dead || l.text == "DEAD";
        EXPECT_TRUE(dead);
        // Saved() reads the profile's file again, so this checks what was written and not the
        // value held in memory.
        EXPECT_FLOAT_EQ(s.Saved().avatar.currentEnergy, 0.0f) << "a negative run energy is never stored";
        const float spent = s.player->currentEnergy;
        s.player->DrainEnergy(5.0f);
        EXPECT_FLOAT_EQ(s.player->currentEnergy, spent) << "nothing is drained once dead";
        const std::size_t afterDeath = Log::Mark();
        s.player->Faint();
        for (const LogLine& l : Log::Since(afterDeath)) EXPECT_NE(l.text, "FAINTED") << "a run ends once";
    }
}

// Each action is asked for twice in one frame, by a direct call and by its key. A jump charged
// twice would show as 4 units instead of 2.
TEST(PlayerEnergy, EachActionCostsOnce) {
    struct Case {
        std::string name;
        std::function<void(PlayScene&)> act;
        float units;
    };
    const Case cases[] = {
        {"ground jump",
         [](PlayScene& s) {
             s.player->Jump();
             s.input->InjectKeyDown(Key::Space);
         },
         2.0f},
        {"melee attack by tap and key in one frame",
         [](PlayScene& s) {
             s.player->Attack();
             s.input->InjectKeyDown(Key::X);
         },
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene s(3.0f);
        // Running would add 0.7 * 0.02 = 0.014 units in the measured step and blur the cost of the
        // action.
        s.player->groundedWithoutPlatform = true;
        s.Begin();
        s.Frames(2);
        const float before = s.player->currentEnergy;
        c.act(s);
        s.Frames(1);
        EXPECT_NEAR(before - s.player->currentEnergy, c.units * Player::kEnergyPerUnit, 1e-5f);
    }
}

TEST(PlayerInput, KeysPadAndPausedPresses) {
    {
        SCOPED_TRACE("a controller's A jumps like Space");
        PlayScene s;
        s.Begin();
        s.Land();
        s.input->InjectControllerButton(ControllerButton::A, true);
        // The press is read in one frame and the jump goes off in the next physics step.
        s.Frames(2);
        EXPECT_GT(s.Body().velocity().y, 5.0f);
    }
    {
        SCOPED_TRACE("a press while paused does nothing when the level resumes");
        PlayScene s;
        s.Begin();
        s.Land();
        s.engine.time().SetTimeScale(0.0f);
        const float before = s.player->currentEnergy;
        s.input->InjectKeyDown(Key::X);
        s.input->InjectKeyDown(Key::Space);
        // The paused frame takes in both presses. The keys stay down afterwards, so the resumed
        // frame also shows that a held key does not count as a new press.
        s.Frames(1);
        s.engine.time().SetTimeScale(1.0f);
        s.Frames(1);
        EXPECT_FALSE(s.player->isAttacking);
        EXPECT_LT(s.Body().velocity().y, 1.0f);
        // The tolerance leaves room for the running drain of the one resumed step.
        EXPECT_NEAR(s.player->currentEnergy, before, 0.001f);
    }
}

// The special attack: the keyboard's X fires it once charged, also after the button shows its charge.
TEST(PlayerSpecialAttack, ByKeyboardAndThroughTheButton) {
    struct Case {
        std::string name;
        // Whether the button already shows the charge when X is pressed; the outcome must be the
        // same either way.
        bool buttonCharged;
    };
    for (const Case& c :
         {Case{"before the button shows the charge", false}, Case{"once the button is charged", true}}) {
        SCOPED_TRACE(c.name);
        PlayScene s;
        GameObject& button = s.engine.CreateObject("SpecialButton");
        auto& attack = button.AddComponent<AttackButton>();
        s.Begin();
        s.Land();
        s.player->attackEnergy = 100.0f;
        if (c.buttonCharged) s.Seconds(3.0f);
        // Without a fill image the button never charges by itself; it is told so here.
        attack.isCharged = c.buttonCharged;
        s.input->InjectKeyDown(Key::X);
        s.Frames(1);
        EXPECT_FLOAT_EQ(s.player->attackEnergy, 0.0f);
        EXPECT_TRUE(s.player->isAttacking);
        EXPECT_FALSE(attack.isCharged);
        EXPECT_EQ(s.engine.FindObjectsOfType<SpecialAttack>().size(), 1u) << "one projectile";
        // Thirty steps, enough for the attack to end.
        s.Seconds(0.6f);
        EXPECT_FALSE(s.player->isAttacking);
    }
    {
        SCOPED_TRACE("the charged button pressed during a swing spends the charge");
        PlayScene s;
        GameObject& button = s.engine.CreateObject("SpecialButton");
        auto& attack = button.AddComponent<AttackButton>();
        s.Begin();
        s.Land();
        s.player->attackEnergy = 100.0f;
        attack.isCharged = true;
        s.player->Attack();
        // No frame runs between the two calls, so the swing is still under way: the charge drops
        // to 0 and no projectile appears.
        attack.ChargeDown();
        EXPECT_FLOAT_EQ(s.player->attackEnergy, 0.0f);
        EXPECT_TRUE(s.engine.FindObjectsOfType<SpecialAttack>().empty());
    }
}

// The look is put in the profile before Begin(), and the frames are read after that first frame.
TEST(PlayerLooks, FramesFollowTheProfileAndEachChangeSaves) {
    PlayScene s;
    s.data->UpdateAvatarGender(1);
    s.data->UpdateAvatarSkinTone(2);
    s.data->UpdateAvatarSkin(5);
    s.data->UpdateAvatarHair(3);
    s.Begin();
    auto frame = [&](const char* part) {
        return s.player->gameObject()
            .transform()
            .Find(std::string("Mesh/") + part)
            ->gameObject()
            .GetComponent<SpriteFrames>()
            ->frame();
    };
    // A frame is the gender plus twice the chosen style, so the two genders alternate: gender 1
    // with skin tone 2 gives 5, skin 5 gives 11 and hair 3 gives 7.
    EXPECT_EQ(frame("Head"), 1 + 2 * 2);
    EXPECT_EQ(frame("Torso"), 1 + 2 * 5);
    EXPECT_EQ(frame("Hair"), 1 + 2 * 3);
    EXPECT_EQ(s.player->face->frames.size(), 5u) << "the girl's five faces";
    s.player->SetHairColor(4);
    // SetHairColor's value is stored as hairStyle. No frame runs before the file is read, so the
    // call itself has to write it.
    EXPECT_EQ(s.Saved().avatar.hairStyle, 4) << "a change of look is saved at once";
}

}  // namespace
}  // namespace paso::game::test
