#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayScene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/Chest.h"
#include "play/DialogPanel.h"
#include "play/Enemy.h"
#include "play/FrictionPuddle.h"
#include "play/LevelSettings.h"
#include "play/PowerBar.h"
#include "scenes/LevelProps.h"

namespace paso::game::test {
namespace {

constexpr float G = LevelScreen::kGroundTop;

struct Windows {
    LevelSettings* level;
    GameObject* gameOver;
    GameObject* emptyEnergy;
    GameObject* win;
    GameObject* pause;
};

Windows AddLevel(PlayScene& s) {
    GameObject& o = s.engine.CreateObject("Level");
    auto& level = o.AddComponent<LevelSettings>();
    Windows w{&level, &s.engine.CreateObject("GameOver"), &s.engine.CreateObject("Empty"),
              &s.engine.CreateObject("Win"), &s.engine.CreateObject("Pause")};
    level.gameOverWindow = w.gameOver;
    level.emptyEnergyWindow = w.emptyEnergy;
    level.winWindow = w.win;
    level.pauseWindow = w.pause;
    return w;
}

// Which window a game over shows: the boundary is an energy of exactly 1.
TEST(LevelSettingsEnds, GameOverWindowByEnergy) {
    struct Case {
        float energy;
        bool empty;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.2f, true}, Case{1.01f, false}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.energy);
        PlayScene s;
        Windows w = AddLevel(s);
        s.Begin();
        s.player->currentEnergy = c.energy;
        w.level->GameOver(true);
        EXPECT_EQ(w.emptyEnergy->activeSelf(), c.empty);
        EXPECT_EQ(w.gameOver->activeSelf(), !c.empty);
        EXPECT_TRUE(w.level->isPaused);
        EXPECT_FLOAT_EQ(s.Saved().avatar.currentEnergy, c.energy) << "the run's energy is saved with the end";
    }
}

TEST(LevelSettingsEnds, PauseResumeAndQuit) {
    PlayScene s;
    Windows w = AddLevel(s);
    s.Begin();
    s.Frames(10);
    w.pause->SetActive(true);
    w.level->Pause();
    EXPECT_EQ(s.engine.time().timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(s.Saved().avatar.currentEnergy, s.player->currentEnergy);
    const float energy = s.player->currentEnergy;
    s.Frames(30);
    EXPECT_EQ(s.player->currentEnergy, energy) << "a paused level spends nothing";
    EXPECT_EQ(s.engine.time().timeScale(), 0.0f) << "the per-frame refresh waits while paused";
    w.level->Resume();
    EXPECT_FALSE(w.pause->activeSelf());
    EXPECT_EQ(s.engine.time().timeScale(), 1.0f);
    w.level->gameSpeed = 1.5f;
    s.Frames(1);
    EXPECT_EQ(s.engine.time().timeScale(), 1.5f);
    w.level->Pause();
    w.level->Quit();
    EXPECT_EQ(s.engine.time().timeScale(), 1.5f) << "leaving a paused level gives the time back";
}

// A coin goes into the profile at once and into the file with the next save.
TEST(LevelPickups, CoinIsSavedByTheNextSave) {
    PlayScene s;
    Windows w = AddLevel(s);
    LevelScreen::AddCoin(s.engine, {2.0f, G + 0.9f});
    LevelScreen::AddCoin(s.engine, {2.0f, G + 0.9f});
    s.Begin();
    const int before = s.Saved().coins;
    s.Seconds(1.0f);
    EXPECT_EQ(s.data->GetUserCoins(), before + 2);
    EXPECT_EQ(s.Saved().coins, before) << "a coin alone does not write the file";
    w.level->Pause();
    EXPECT_EQ(s.Saved().coins, before + 2);
}

// Coins spin where they can be seen; far outside the camera's view they hold still, and they turn
// again before they come into view. Without a camera every coin spins.
TEST(LevelPickups, CoinsSpinNearTheView) {
    PlayScene s;
    GameObject& camera = s.engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<Camera>().orthographicSize = 6.0f;
    // 16:9 at half a height of 6: the view reaches x = 10.67.
    GameObject& seen = LevelScreen::AddCoin(s.engine, {8.0f, G + 3.0f});
    GameObject& near = LevelScreen::AddCoin(s.engine, {12.0f, G + 3.0f});
    GameObject& far = LevelScreen::AddCoin(s.engine, {30.0f, G + 3.0f});
    s.Begin();
    auto width = [](const GameObject& coin) { return coin.transform().localScale().x; };
    const float seen0 = width(seen), near0 = width(near), far0 = width(far);
    s.Frames(5);
    EXPECT_NE(width(seen), seen0) << "in view";
    EXPECT_NE(width(near), near0) << "just outside the view";
    EXPECT_EQ(width(far), far0) << "far outside it";
    camera.transform().SetPosition({22.0f, 0.0f, -10.0f});
    s.Frames(1);
    const float far1 = width(far);
    s.Frames(1);
    EXPECT_NE(width(far), far1) << "the camera came near";

    PlayScene t;
    GameObject& alone = LevelScreen::AddCoin(t.engine, {30.0f, G + 3.0f});
    t.Begin();
    const float alone0 = width(alone);
    t.Frames(5);
    EXPECT_NE(width(alone), alone0);
}

TEST(LevelPickups, ChestSavesTheLevelAtOnceAndPaysAfterOpening) {
    PlayScene s;
    Windows w = AddLevel(s);
    GameObject& chest = s.engine.CreateObject("Chest");
    chest.SetLayer(AvatarBuilder::kPickupLayer);
    chest.transform().SetPosition({3.0f, G + 1.0f, 0});
    auto& box = chest.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({1.0f, 2.0f});
    chest.AddComponent<Chest>();
    s.Begin();
    const int coins = s.data->GetUserCoins();
    const int level = s.data->GetMapCurrentLevel();
    for (int i = 0; i < 100 && s.player->canTap; ++i) s.Frames(1);
    ASSERT_FALSE(s.player->canTap) << "the avatar cheers at the chest";
    EXPECT_EQ(s.Saved().map.currentLevel, level + 1) << "progress is saved at the touch";
    EXPECT_EQ(s.Saved().medalConditions.levelsPlayed, 1);
    EXPECT_EQ(s.data->GetUserCoins(), coins);
    const float stopped = s.player->currentEnergy;
    s.Seconds(1.5f);
    EXPECT_EQ(s.data->GetUserCoins(), coins) << "the coins come only once the chest has opened (1.6 s)";
    EXPECT_FALSE(w.win->activeSelf());
    s.Seconds(0.2f);
    EXPECT_EQ(s.data->GetUserCoins(), coins + Chest::kReward);
    EXPECT_TRUE(w.win->activeSelf());
    EXPECT_EQ(s.Saved().coins, coins + Chest::kReward);
    s.Seconds(3.0f);
    EXPECT_FLOAT_EQ(s.player->currentEnergy, stopped) << "a won level spends nothing behind its window";
    EXPECT_EQ(s.data->GetUserCoins(), coins + Chest::kReward) << "the chest pays once";
}

// The end section's wall stands 8.5 units past the chest. The avatar has no friction, so one that only
// lost its controls slid into that wall, bounced back, got its jump back from the bump's stun, and a
// child mashing jump behind the win window spent energy and could fall into a gap: a game-over window
// on top of the win window. Reached running or in the air, the avatar now stands before the wall.
TEST(LevelPickups, TheAvatarStandsAfterTheChestAndNoPressActsThere) {
    struct Case {
        std::string name;
        float jumpFrom;  // x where the avatar jumps on its way to the chest; past the chest: no jump
    };
    // Jumps from 2 to 4.8 land furthest from 4.5 on: 13.8, with the capsule's edge 0.3 from the wall.
    const Case cases[] = {{"running", 100.0f}, {"falling onto it from a jump", 4.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene s;
        Windows w = AddLevel(s);
        LevelProps::AddChest(s.engine, nullptr, 6.0f, G);
        LevelScreen::AddBlock(s.engine, "EndWall", 14.5f, 17.5f, G, G + 10.0f, true);
        s.Begin();
        bool jumped = false;
        for (int i = 0; i < 300 && s.player->canTap; ++i) {
            if (!jumped && s.player->transform().position().x >= c.jumpFrom) {
                s.player->Jump();
                jumped = true;
            }
            s.Frames(1);
        }
        ASSERT_FALSE(s.player->canTap) << "the avatar reached the chest";
        const float energy = s.player->currentEnergy;
        float furthest = s.player->transform().position().x;
        for (int i = 0; i < 300; ++i) {
            if (i % 5 == 0) s.input->InjectKeyDown(Key::Space);
            if (i % 7 == 0) s.input->InjectKeyDown(Key::X);
            s.Frames(1);
            furthest = std::max(furthest, s.player->transform().position().x);
        }
        EXPECT_LT(furthest, 14.5f - 0.4f) << "it stops before the wall";
        EXPECT_NEAR(s.Body().velocity().x, 0.0f, 0.01f) << "it stands where it stopped";
        EXPECT_TRUE(s.player->isGrounded) << "no press made it jump";
        EXPECT_FALSE(s.player->canJump || s.player->canAttack) << "its controls stay off";
        EXPECT_FLOAT_EQ(s.player->currentEnergy, energy) << "nothing is spent behind the win window";
        EXPECT_TRUE(w.win->activeSelf());
        EXPECT_FALSE(w.gameOver->activeSelf());
        EXPECT_FALSE(w.emptyEnergy->activeSelf());
    }
}

TEST(LevelPickups, PuddleBrakesOnlyWhenNotThrownBack) {
    struct Case {
        std::string name;
        float velocityX;
        bool tired;
        bool braked;
    };
    const Case cases[] = {
        {"running in", 10.0f, false, true},
        {"thrown back faster than 3.5", -6.0f, false, false},
        {"tired, leaving gives 55 back", 10.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene s;
        GameObject& puddle = s.engine.CreateObject("Puddle");
        puddle.SetLayer(AvatarBuilder::kPickupLayer);
        puddle.transform().SetPosition({0.0f, G + 0.5f, 0});
        auto& box = puddle.AddComponent<BoxCollider2D>();
        box.SetIsTrigger(true);
        box.SetSize({3.0f, 1.0f});
        puddle.AddComponent<FrictionPuddle>();
        s.Begin();
        s.Land();
        if (c.tired) s.player->runSpeed = 45.0f;
        s.player->canMove = false;
        s.Body().SetVelocity({c.velocityX, 0.0f});
        s.Frames(2);
        EXPECT_EQ(s.player->runSpeed == FrictionPuddle::kWadingSpeed, c.braked);
        EXPECT_EQ(s.Body().gravityScale() == FrictionPuddle::kWadingGravity, c.braked);
        s.player->canMove = true;
        s.player->transform().SetPosition({6.0f, G + 0.9f, 0});
        s.Frames(3);
        if (c.braked) {
            EXPECT_FLOAT_EQ(s.player->runSpeed, FrictionPuddle::kLeavingSpeed);
            EXPECT_FLOAT_EQ(s.Body().gravityScale(), FrictionPuddle::kNormalGravity);
        }
    }
}

// An enemy struck by the swing and the special shot in one step counts once for the medal.
TEST(LevelPickups, AnEnemyDiesOnce) {
    PlayScene s;
    GameObject& o = s.engine.CreateObject("Bug");
    auto& enemy = o.AddComponent<Enemy>();
    s.Begin();
    const std::int64_t before = s.data->GetMedalConditionBeatedEnemies();
    enemy.Die();
    enemy.Hit();
    EXPECT_EQ(s.data->GetMedalConditionBeatedEnemies(), before + 1);
    EXPECT_EQ(s.Saved().medalConditions.beatedEnemies, before + 1) << "every kill is saved at once";
}

// Pictures of the energy at the slot boundaries: a whole number shows a full large bar and one slot
// less in reserve.
TEST(PowerBarPictures, SlotsAndFillAtTheBoundaries) {
    struct Case {
        float energy;
        std::size_t slots;
        float fill;
    };
    for (const Case& c : {Case{3.0f, 2, 1.0f}, Case{3.4f, 3, 0.4f}, Case{4.0f, 3, 1.0f}, Case{1.0f, 0, 1.0f},
                          Case{0.5f, 0, 0.5f}}) {
        SCOPED_TRACE(c.energy);
        PlayScene s(c.energy);
        s.player->groundedWithoutPlatform = true;
        GameObject& barObject = s.engine.CreateObject("PowerBar");
        GameObject& energy = s.engine.CreateObject("Energy", &barObject.transform());
        energy.AddComponent<RectTransform>().SetSize({70, 345});
        energy.AddComponent<Image>();
        GameObject& slots = s.engine.CreateObject("PowerSlots", &barObject.transform());
        slots.AddComponent<RectTransform>().SetSize({50, 345});
        auto& bar = barObject.AddComponent<PowerBar>();
        bar.energy = energy.GetComponent<RectTransform>();
        bar.powerSlots = slots.GetComponent<RectTransform>();
        bar.powerSlot = Template{"Slot", [](GameObject& o) {
                                     o.AddComponent<RectTransform>();
                                     o.AddComponent<Image>();
                                 }};
        s.Begin();
        EXPECT_EQ(bar.slots.size(), c.slots);
        EXPECT_NEAR(bar.energyBarSmooth, c.fill, 1e-4f);
        if (c.slots > 0) {
            // Four slots of rank "E": three fill the bar's height with gaps of 6.
            const float h = (345.0f - 6.0f * 3.0f) / 3.0f;
            EXPECT_NEAR(bar.slots[0]->size().y, h, 0.01f);
        }
    }
}

TEST(PowerBarPictures, AFadingSlotIsRemovedOnce) {
    PlayScene s(2.02f);
    s.player->groundedWithoutPlatform = true;
    GameObject& barObject = s.engine.CreateObject("PowerBar");
    GameObject& energy = s.engine.CreateObject("Energy", &barObject.transform());
    energy.AddComponent<RectTransform>().SetSize({70, 345});
    energy.AddComponent<Image>();
    GameObject& slots = s.engine.CreateObject("PowerSlots", &barObject.transform());
    slots.AddComponent<RectTransform>().SetSize({50, 345});
    auto& bar = barObject.AddComponent<PowerBar>();
    bar.energy = energy.GetComponent<RectTransform>();
    bar.powerSlots = slots.GetComponent<RectTransform>();
    bar.powerSlot = Template{"Slot", [](GameObject& o) {
                                 o.AddComponent<RectTransform>();
                                 o.AddComponent<Image>();
                             }};
    bar.lowEnergyImg = Sprite{"art/play/power_low.svg"};
    s.Begin();
    ASSERT_EQ(bar.slots.size(), 2u);
    // The large bar runs out: the top slot leaves the list before its fade starts.
    s.data->UpdateAvatarCurrentEnergy(1.99f);
    for (int i = 0; i < 300 && !bar.charging; ++i) s.Frames(1);
    ASSERT_TRUE(bar.charging);
    EXPECT_EQ(bar.slots.size(), 1u);
    // The energy falls again during the fade: nothing more is taken until the fade is over.
    s.data->UpdateAvatarCurrentEnergy(0.99f);
    bar.energyBarSmooth = 0.0f;
    s.Frames(5);
    EXPECT_EQ(bar.slots.size(), 1u);
    // Once the first fade is over the next refill takes the last slot and shows the low-energy picture.
    s.Seconds(0.8f);
    EXPECT_TRUE(bar.slots.empty());
    EXPECT_EQ(energy.GetComponent<Image>()->sprite, bar.lowEnergyImg);
    EXPECT_EQ(s.engine.FindObjectsOfType<Image>().size(), 2u)
        << "the first slot's object is gone, the second fades";
}

// Dialog paging: the continue button, the automatic one-second advance and the break.
TEST(DialogPaging, AdvanceRules) {
    struct Case {
        std::string name;
        bool automatic;
        bool breakIt;
        // Sentence index and whether the end event came, 3 s after the start.
        int index;
        int ends;
    };
    const Case cases[] = {
        {"automatic scrolling reaches the end", true, false, 1, 1},
        {"neither: waits for NextSentence", false, false, 0, 0},
        {"neither, but broken: ends when the sentence is typed", false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene s;
        GameObject& panel = s.engine.CreateObject("Dialog");
        auto& text = panel.AddComponent<Text>();
        auto& dialog = panel.AddComponent<DialogPanel>();
        dialog.textDisplay = text;
        dialog.sentences = {"¡Hola!", "Adiós"};
        dialog.typingSpeed = 0.05f;
        dialog.automaticScrolling = c.automatic;
        if (c.breakIt) dialog.BreakIt();
        int ends = 0;
        dialog.onDialogEnd.AddListener([&ends] { ++ends; });
        s.Begin();
        s.Seconds(0.5f);
        EXPECT_EQ(text.text, "¡Hola!") << "typed by letters, not bytes";
        s.Seconds(2.5f);
        EXPECT_EQ(dialog.index, c.index);
        EXPECT_EQ(ends, c.ends);
    }
}

}  // namespace
}  // namespace paso::game::test
