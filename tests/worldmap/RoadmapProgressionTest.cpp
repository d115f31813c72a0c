// The chain of maps built from the profile: which maps are shown, each capsule's state, the
// celebration on return from a won level, the move on to the next map after a map's tenth level,
// and what every tap on a capsule keeps in the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapScene.h"
#include "platform/Log.h"
#include "platform/ui/Camera.h"
#include "shell/MainCanvasController.h"

namespace paso::game::test {
namespace {

using T = CapsuleType;
constexpr T C = T::Current, D = T::Completed, L = T::Locked, B = T::Boss;

std::vector<T> Types(const MapScene& s, std::size_t map) {
    std::vector<T> out;
    for (CapsuleLevel* c : s.Maps().at(map)->GetCapsules()) out.push_back(c->capsuleType);
    return out;
}

std::vector<int> MapIds(const MapScene& s) {
    std::vector<int> out;
    for (MapLevel* m : s.Maps()) out.push_back(m->GetId());
    return out;
}

// What the map shows when it opens, and what it stores, for the returns a child makes.
TEST(RoadmapStart, MapsCapsulesCelebrationAndSavedProgress) {
    struct Case {
        std::string name;
        MapScene::Progress progress;
        std::vector<int> maps;  // layout ids placed, left to right (-1: any, a new shuffle)
        std::vector<T> current, next;
        int firstNumber;  // the current map's first level number
        int standsAt;     // capsule of the current map where the avatar stands
        bool celebrates;  // the avatar cannot tap: it is celebrating
        int savedDifficulty, savedIndex, savedPos;
    };
    const std::vector<T> allLocked{L, L, L, L, L, L, L, L, L, B};
    const Case cases[] = {
        {"a new profile: the first map, its first capsule current",
         {{}, 0, 0, 0, 0},
         {0, 1},
         {C, L, L, L, L, L, L, L, L, B},
         allLocked,
         1,
         0,
         false,
         0,
         0,
         0},
        {"back from a won level: one more capsule completed, the avatar where it was",
         {{0, 1, 2}, 0, 3, 2, 0},
         {0, 1},
         {D, D, D, C, L, L, L, L, L, B},
         allLocked,
         1,
         2,
         true,
         0,
         0,
         2},
        {"back from a lost level: nothing to celebrate",
         {{0, 1, 2}, 0, 3, 3, 0},
         {0, 1},
         {D, D, D, C, L, L, L, L, L, B},
         allLocked,
         1,
         3,
         false,
         0,
         0,
         3},
        // The boss is reached: it shows the current look, no longer its face.
        {"the boss capsule current",
         {{0, 1, 2}, 0, 9, 9, 0},
         {0, 1},
         {D, D, D, D, D, D, D, D, D, C},
         allLocked,
         1,
         9,
         false,
         0,
         0,
         9},
        // Back from the boss: the progress moves on at once and the map after next is placed.
        {"back from the tenth level",
         {{0, 1, 2}, 0, 10, 9, 0},
         {0, 1, 2},
         {D, D, D, D, D, D, D, D, D, D},
         {C, L, L, L, L, L, L, L, L, B},
         1,
         9,
         true,
         1,
         1,
         10},
        // The chain's last map done: it starts again at its first entry, level numbers go on.
        {"back from the last map of the order",
         {{0, 2, 1}, 2, 30, 29, 2},
         {1, 0, -1},
         {D, D, D, D, D, D, D, D, D, D},
         {C, L, L, L, L, L, L, L, L, B},
         21,
         9,
         true,
         3,
         0,
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapScene s(c.progress);
        ASSERT_EQ(MapIds(s).size(), c.maps.size());
        EXPECT_EQ(MapIds(s)[0], c.maps[0]);
        EXPECT_EQ(MapIds(s)[1], c.maps[1]);
        if (c.maps.size() > 2 && c.maps[2] >= 0) {
            EXPECT_EQ(MapIds(s)[2], c.maps[2]);
        }
        EXPECT_EQ(Types(s, 0), c.current);
        EXPECT_EQ(Types(s, 1), c.next);
        EXPECT_EQ(s.Capsule(0, 0).levelNumber, c.firstNumber);
        EXPECT_EQ(s.Capsule(1, 0).levelNumber, c.firstNumber + 10);
        EXPECT_EQ(s.Capsule(0, 3).GetCapsuleId(), c.firstNumber + 2);
        EXPECT_EQ(s.Path().startWaypointIndex, c.standsAt);
        const Vector3 feet = s.Feet(),
                      at = s.Capsule(0, static_cast<std::size_t>(c.standsAt)).transform().position();
        EXPECT_NEAR(feet.x, at.x, 1e-4);
        EXPECT_NEAR(feet.y, at.y, 1e-4);
        EXPECT_EQ(s.Avatar().GetOnTapStatus(), !c.celebrates);
        const auto saved = s.Saved();
        EXPECT_EQ(saved.map.difficulty, c.savedDifficulty);
        EXPECT_EQ(saved.map.currentMapIndex, c.savedIndex);
        EXPECT_EQ(saved.map.playerCurrentPos, c.savedPos);
        ASSERT_EQ(saved.map.levels.size(), 3u) << "every layout once in the order";
        EXPECT_EQ(saved.map.levels[0], c.progress.levels.empty() ? 0 : c.progress.levels[0])
            << "the first map keeps its place";
        std::vector<std::int32_t> sorted = saved.map.levels;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::int32_t>{0, 1, 2}));
        if (c.progress.levels.empty()) {
            EXPECT_EQ(saved.map.levels[1], 1) << "a new order starts with 0 and 1";
        }
    }
}

// The celebration lasts 1.5 s after a won level, then the avatar takes taps again.
TEST(RoadmapStart, AWonLevelIsCelebratedForOneAndAHalfSeconds) {
    MapScene s({{0, 1, 2}, 0, 1, 0, 0});
    EXPECT_FALSE(s.Avatar().GetOnTapStatus());
    s.Seconds(1.3f);
    EXPECT_FALSE(s.Avatar().GetOnTapStatus());
    s.Seconds(0.3f);
    EXPECT_TRUE(s.Avatar().GetOnTapStatus());
    EXPECT_FALSE(s.Editor().IsScrolling());
}

// After the tenth level: six seconds of celebration, a second's wait, the camera scrolls one view to
// the right, the finished map goes, the view is back at x = 0 on the new map and the avatar walks in
// from the left to its first capsule, without the bubble.
TEST(RoadmapAdvance, TheCameraScrollsToTheNextMapAndTheAvatarWalksIn) {
    MapScene s({{0, 1, 2}, 0, 10, 9, 0});
    Camera& camera = *Camera::Main(s.engine);
    const float width = s.Editor().cameraWidth;
    EXPECT_FLOAT_EQ(width, 2.0f * (1920.0f / 1080.0f) * camera.orthographicSize);
    EXPECT_TRUE(s.Editor().IsScrolling());
    s.Seconds(0.9f);
    EXPECT_FLOAT_EQ(camera.transform().position().x, 0.0f) << "the camera waits a second";
    float last = 0.0f;
    bool moved = false;
    for (int frame = 0; frame < 60 * 8 && s.Editor().IsScrolling(); ++frame) {
        s.engine.Step();
        const float x = camera.transform().position().x;
        if (s.Editor().IsScrolling()) {
            EXPECT_GE(x, last) << "the scroll only goes right";
            EXPECT_LE(x, width);
        }
        moved = moved || x > 0.0f;
        last = x;
    }
    ASSERT_FALSE(s.Editor().IsScrolling()) << "the scroll ends";
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(camera.transform().position().x, 0.0f) << "the new map is moved under the view";
    ASSERT_EQ(MapIds(s), (std::vector<int>{1, 2}));
    s.engine.Step();
    int numbers = 0;
    for (Transform* child : s.engine.Find("MapLabels")->transform().children())
        numbers += child->gameObject().name() == "LevelNumber";
    EXPECT_EQ(numbers, 20) << "the finished map's numbers went with it";
    EXPECT_FLOAT_EQ(s.Maps()[0]->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(s.Maps()[1]->transform().position().x, width);
    EXPECT_LT(s.Avatar().transform().position().x, -width * 0.5f) << "the avatar waits left of the view";
    EXPECT_TRUE(s.Path().isHouseSelected);
    EXPECT_FALSE(s.Path().openGlobe);
    CapsuleLevel& first = s.Capsule(0, 0);
    EXPECT_EQ(first.levelNumber, 11);
    EXPECT_EQ(first.capsuleType, CapsuleType::Current);
    s.Seconds(8.0f);
    EXPECT_NEAR(s.Feet().x, first.transform().position().x, 1e-4);
    EXPECT_NEAR(s.Feet().y, first.transform().position().y, 1e-4);
    EXPECT_FALSE(s.Globe().gameObject().activeSelf()) << "no bubble after the walk onto a new map";
    EXPECT_FLOAT_EQ(s.Avatar().runSpeed, 0.0f) << "braked once on arrival";
    // The first tap on the capsule opens the bubble where the avatar stands.
    MapScene::Tap(first.gameObject());
    s.Seconds(0.7f);
    EXPECT_TRUE(s.Globe().gameObject().activeSelf());
    EXPECT_EQ(s.Saved().map.playerCurrentPos, 10);
}

// Locked capsules lean and grow at random within their bounds; the boss stands larger; an unknown
// type changes nothing and says so.
TEST(CapsuleLooks, TiltScaleSpriteAndTapByType) {
    MapScene s({{0, 1, 2}, 0, 4, 4, 0});
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE("capsule " + std::to_string(i + 1));
        CapsuleLevel& c = s.Capsule(0, i);
        const float rotation = c.transform().rotation(), scale = c.transform().localScale().x;
        const bool tap = c.mapButton->canTap;
        const bool number = c.levelText->gameObject().activeSelf();
        switch (c.capsuleType) {
            case CapsuleType::Locked:
                EXPECT_GE(c.randomRotation, -20.0f);
                EXPECT_LE(c.randomRotation, 20.0f);
                EXPECT_NEAR(rotation, c.randomRotation, 1e-4);
                EXPECT_GE(scale, 1.0f);
                EXPECT_LE(scale, 1.15f);
                EXPECT_FLOAT_EQ(scale, c.randomScale);
                EXPECT_EQ(c.spriteRenderer->sprite, c.lockedSprite);
                break;
            case CapsuleType::Boss:
                EXPECT_FLOAT_EQ(scale, 1.15f);
                EXPECT_EQ(c.spriteRenderer->sprite, c.bossSprite);
                break;
            case CapsuleType::Current:
                EXPECT_FLOAT_EQ(scale, 1.0f);
                EXPECT_EQ(c.spriteRenderer->sprite, c.currentSprite);
                EXPECT_EQ(c.levelText->text, "5");
                break;
            case CapsuleType::Completed:
                EXPECT_FLOAT_EQ(scale, 1.0f);
                EXPECT_EQ(c.spriteRenderer->sprite, c.completedSprite);
                break;
        }
        EXPECT_EQ(tap, c.capsuleType == CapsuleType::Current) << "only the current capsule is tappable";
        EXPECT_EQ(number, c.capsuleType == CapsuleType::Current)
            << "only the current capsule shows its number";
        if (c.capsuleType != CapsuleType::Locked) {
            EXPECT_FLOAT_EQ(rotation, 0.0f);
        }
        EXPECT_NE(c.polygonCollider.Get(), nullptr) << "a fresh tap area after the frame";
    }
    CapsuleLevel& current = s.Capsule(0, 4);
    EXPECT_EQ(current.mapButton->titleText, "<color=#FFFFFF><uppercase>nivel 5</uppercase></color>");
    EXPECT_EQ(current.mapButton->descriptionText,
              "<uppercase>Estas listo para combatir a los secuaces de Vivired<size=100%></font></uppercase>");
    const std::size_t mark = Log::Mark();
    current.SetCapsuleType(static_cast<CapsuleType>(7));
    EXPECT_TRUE(Log::ContainsSince(mark, "CapsuleType not found"));
    EXPECT_EQ(current.spriteRenderer->sprite, current.currentSprite) << "the look stays";
}

// Every tap keeps the avatar's place in the profile file; with too little energy the current capsule
// cannot be walked to and a tap on any capsule opens the low-energy window.
TEST(CapsuleTaps, EachTapIsSavedAndTooLittleEnergyOpensTheWindow) {
    struct Case {
        std::string name;
        float energy;
        std::size_t tapped;
        bool walks, window;
    } cases[] = {
        {"the current capsule", 4.0f, 3, true, false},
        {"a completed capsule", 4.0f, 1, false, false},
        {"a locked capsule", 4.0f, 6, false, false},
        {"the boss capsule ahead", 4.0f, 9, false, false},
        {"the current capsule, too tired", 0.5f, 3, false, true},
        {"a locked capsule, too tired", 0.5f, 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapScene s({{0, 1, 2}, 0, 3, 3, 0, c.energy});
        ASSERT_EQ(s.Capsule(0, 3).capsuleType, CapsuleType::Current);
        // The saved place differs from what the tap writes.
        {
            auto* profile = s.engine.FindObjectOfType<PlayerDataController>();
            profile->UpdateMapPlayerCurrentPos(1);
            profile->SavePlayerData();
        }
        MapScene::Tap(s.Capsule(0, c.tapped).gameObject());
        EXPECT_EQ(s.Saved().map.playerCurrentPos, 3) << "the place is the current level, saved at once";
        EXPECT_EQ(s.Path().isHouseSelected, c.walks);
        auto* bar = s.engine.FindObjectOfType<MainCanvasController>();
        ASSERT_TRUE(bar && bar->lowEnergyWindow);
        EXPECT_EQ(bar->lowEnergyWindow->activeSelf(), c.window);
    }
}

}  // namespace
}  // namespace paso::game::test

namespace paso::game::test {
namespace {

// A profile written by a build with more layouts (or edited by hand) names a layout or a map index
// this build does not have: the map opens on a layout it has, says why, and stays usable.
TEST(RoadmapStart, AProfileNamingMissingLayoutsStillOpensAMap) {
    struct Case {
        std::string name;
        MapScene::Progress progress;
        std::string logged;
        int shown;
    } cases[] = {
        {"a layout id past the layouts",
         {{0, 1, 7}, 2, 25, 25, 2},
         "world map: no layout 7; layout 0 is shown",
         0},
        {"a map index past the order",
         {{0, 1, 2}, 5, 3, 3, 0},
         "world map: map index 5 is outside the order of 3 maps",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = Log::Mark();
        MapScene s(c.progress);
        EXPECT_TRUE(Log::ContainsSince(mark, c.logged));
        ASSERT_GE(s.Maps().size(), 2u);
        EXPECT_EQ(s.Maps()[0]->GetId(), c.shown);
        EXPECT_EQ(s.Maps()[0]->GetCapsules().size(), 10u);
    }
}

}  // namespace
}  // namespace paso::game::test
