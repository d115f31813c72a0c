// The avatar's walk to a tapped capsule, the speech bubble on arrival and its two answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapScene.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "scenes/RoadmapScreen.h"

namespace paso::game::test {
namespace {

// Back from level 2 (the avatar at capsule 2, capsule 3 current), after the celebration.
MapScene::Progress AfterLevelTwo() { return {{0, 1, 2}, 0, 2, 1, 0}; }

void WaitCelebration(MapScene& s) { s.Seconds(1.6f); }

// Runs frames until the walk has arrived (the avatar's feet at the road's end), at most `limit` s.
bool WalkUntilArrived(MapScene& s, float limit) {
    for (int frame = 0; frame < static_cast<int>(limit * 60.0f); ++frame) {
        const MapPathing& path = s.Path();
        if (path.isHouseSelected &&
            path.buildingWaypointIndex == static_cast<int>(path.buildingWaypoints.size()) - 1 &&
            path.iSGlobeActive)
            return true;
        s.engine.Step();
    }
    return false;
}

// A second tap during the walk goes on from the point reached; the bubble opens half a second after
// the arrival, with the capsule's texts and its boss's head.
TEST(MapWalk, ATapDuringTheWalkContinuesItAndTheBubbleOpensOnArrival) {
    MapScene s(AfterLevelTwo());
    WaitCelebration(s);
    CapsuleLevel& target = s.Capsule(0, 2);
    ASSERT_TRUE(target.mapButton->canTap);
    MapScene::Tap(target.gameObject());
    ASSERT_TRUE(s.Path().isHouseSelected);
    EXPECT_EQ(s.Path().buildingWaypoints.size(), 3u) << "from capsule 2 over one bend to capsule 3";
    EXPECT_FLOAT_EQ(s.Avatar().runSpeed, 52.0f) << "the run animation plays while walking";
    int frames = 0;
    while (s.Path().buildingWaypointIndex < 1 && frames++ < 600) s.engine.Step();
    s.Seconds(0.1f);
    const int reached = s.Path().buildingWaypointIndex;
    ASSERT_GE(reached, 1);
    MapScene::Tap(target.gameObject());
    EXPECT_EQ(s.Path().buildingWaypointIndex, reached) << "not sent back to the road's start";
    ASSERT_TRUE(WalkUntilArrived(s, 10.0f));
    EXPECT_FALSE(s.Globe().gameObject().activeSelf()) << "the bubble waits half a second";
    s.Seconds(0.6f);
    ASSERT_TRUE(s.Globe().gameObject().activeSelf());
    EXPECT_NEAR(s.Feet().x, target.transform().position().x, 1e-4);
    EXPECT_NEAR(s.Feet().y, target.transform().position().y, 1e-4);
    EXPECT_FLOAT_EQ(s.Avatar().runSpeed, 0.0f) << "braked on arrival";
    EXPECT_EQ(s.Globe().textMeshTitle->text, target.mapButton->titleText);
    EXPECT_EQ(s.Globe().textMeshDescription->text, target.mapButton->descriptionText);
    EXPECT_EQ(s.Globe().HeadImg->sprite.path, "art/worldmap/head_vivired.svg");
}

// Standing at the capsule again while the bubble is up: no second bubble, no second brake.
TEST(MapWalk, ArrivingAgainNeitherReopensTheBubbleNorBrakesAgain) {
    MapScene s(AfterLevelTwo());
    WaitCelebration(s);
    MapScene::Tap(s.Capsule(0, 2).gameObject());
    ASSERT_TRUE(WalkUntilArrived(s, 10.0f));
    s.Seconds(0.6f);
    ASSERT_TRUE(s.Globe().gameObject().activeSelf());
    s.Avatar().runSpeed = 30.0f;
    s.Globe().Hide();
    s.Seconds(1.0f);
    EXPECT_FLOAT_EQ(s.Avatar().runSpeed, 30.0f);
    EXPECT_FALSE(s.Globe().gameObject().activeSelf());
    EXPECT_TRUE(s.Path().iSGlobeActive);
}

// The bubble's no closes it and ends the walk; without wandering the avatar stays at the capsule.
// Its yes opens the capsule's level; a stage that does not exist closes the bubble instead.
TEST(MapWalk, TheBubblesNoAndYes) {
    {
        MapScene s(AfterLevelTwo());
        WaitCelebration(s);
        MapScene::Tap(s.Capsule(0, 2).gameObject());
        ASSERT_TRUE(WalkUntilArrived(s, 10.0f));
        s.Seconds(0.6f);
        const Vector3 at = s.Avatar().transform().position();
        s.Globe().GetNoButton()->Press();
        s.Seconds(0.5f);
        EXPECT_FALSE(s.Globe().gameObject().activeSelf()) << "the hide animation ends with the bubble off";
        EXPECT_FALSE(s.Path().isHouseSelected);
        EXPECT_EQ(s.Path().buildingWaypointIndex, 0);
        s.Seconds(2.0f);
        EXPECT_FLOAT_EQ(s.Avatar().transform().position().x, at.x);
        EXPECT_FLOAT_EQ(s.Avatar().transform().position().y, at.y);
        MapScene::Tap(s.Capsule(0, 2).gameObject());
        EXPECT_TRUE(s.Path().isHouseSelected) << "the capsule can be tapped again";
    }
    {
        MapScene s(AfterLevelTwo());
        WaitCelebration(s);
        MapScene::Tap(s.Capsule(0, 2).gameObject());
        ASSERT_TRUE(WalkUntilArrived(s, 10.0f));
        s.Seconds(0.6f);
        s.Globe().GetYesButton()->Press();
        s.engine.Step();
        EXPECT_EQ(s.engine.sceneName(), RoadmapScreen::kLevelScene);
    }
    {
        MapScene s({{0, 1, 2}, 0, 9, 9, 0});
        CapsuleLevel& boss = s.Capsule(0, 9);
        ASSERT_TRUE(boss.mapButton->canTap);
        boss.mapButton->sceneToLoad = "NoSuchStage";
        MapScene::Tap(boss.gameObject());
        s.Seconds(0.7f);
        ASSERT_TRUE(s.Globe().gameObject().activeSelf()) << "already at the capsule: the bubble at once";
        const std::size_t mark = Log::Mark();
        s.Globe().GetYesButton()->Press();
        s.Seconds(0.5f);
        EXPECT_TRUE(Log::ContainsSince(mark, "unknown scene: NoSuchStage"));
        EXPECT_EQ(s.engine.sceneName(), "RoadmapScreen");
        EXPECT_FALSE(s.Globe().gameObject().activeSelf());
    }
}

// The celebrating avatar takes no taps; a capsule that is not current takes none either.
TEST(MapWalk, NoWalkWhileCelebratingOrToACapsuleNotCurrent) {
    MapScene s(AfterLevelTwo());
    MapScene::Tap(s.Capsule(0, 2).gameObject());
    EXPECT_FALSE(s.Path().isHouseSelected) << "celebrating";
    WaitCelebration(s);
    MapScene::Tap(s.Capsule(0, 5).gameObject());
    MapScene::Tap(s.Capsule(0, 0).gameObject());
    EXPECT_FALSE(s.Path().isHouseSelected);
}

// In wandering mode the no steps back to the point before the capsule; a road of one point has
// none, so the avatar stays put instead of reading past the road.
TEST(MapWalk, WanderingStepsBackExceptOnASinglePointRoad) {
    struct Case {
        std::string name;
        std::vector<Vector3> road;
        bool stepsBack;
    } cases[] = {
        {"a road of two points", {{-3.0f, -1.0f, 0.0f}, {-1.0f, 0.5f, 0.0f}}, true},
        {"a road of one point", {{-1.0f, 0.5f, 0.0f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapScene s(AfterLevelTwo());
        MapPathing& path = s.Path();
        path.canMoveRandom = true;
        path.buildingWaypoints = c.road;
        const Vector3 before = path.targetPos;
        path.EnableSquareTransition();
        EXPECT_TRUE(path.returnToPrev);
        s.engine.Step();
        EXPECT_FALSE(path.returnToPrev);
        const Vector3 expected = c.stepsBack ? c.road.front() - path.feetPos : before;
        EXPECT_NEAR(path.targetPos.x, expected.x, 1e-4);
        EXPECT_NEAR(path.targetPos.y, expected.y, 1e-4);
    }
}

}  // namespace
}  // namespace paso::game::test
