#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/CameraFollow.h"
#include "play/CameraScaler.h"
#include "play/CameraZoom.h"
#include "play/FollowCamera.h"
#include "play/FollowSensor.h"
#include "play/LayerSorterByAxis.h"
#include "play/ParallaxConfig.h"
#include "play/Player.h"
#include "play/ScrollingBackground.h"

namespace paso::game::test {
namespace {

// A level camera following a target that the cases move by hand (a body, so it can fall fast).
struct CameraScene {
    explicit CameraScene(int width = 1920, int height = 1080) {
        Renderer::Options options;
        options.headless = true;
        options.width = width;
        options.height = height;
        options.drawUnseenFrames = false;
        w.engine.AddSystem(std::make_unique<Renderer>(w.engine, options));
        target = &w.engine.CreateObject("Target");
        body = &target->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0.0f);
        cameraObject = &w.engine.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = &cameraObject->AddComponent<Camera>();
        camera->orthographicSize = 6.0f;
        zone = &w.engine.CreateObject("DeadCollider");
        zone->transform().SetPosition({0, -9, 0});
    }
    CameraFollow& Follow(bool following = true) {
        auto& f = cameraObject->AddComponent<CameraFollow>();
        f.targert = *target;
        f.offset = {5, 0.5f, -10};
        f.startTrackingYPos = 0.5f;
        f.followingPlayer = following;
        f.smoothSpeed = 3.0f;
        f.DeadCollider = *zone;
        return f;
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / LevelWorld::kStep + 0.5f); ++i) w.engine.Step();
    }
    Vector3 At() const { return cameraObject->transform().position(); }

    LevelWorld w;
    GameObject* target = nullptr;
    Rigidbody2D* body = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    GameObject* zone = nullptr;
};

// Below the tracking height the camera keeps y = 0 (plus its offset) and the small view; above it the view
// widens to 7 and follows y, gently (rate 2); the kill zone travels along under the camera at its own height.
TEST(CameraFollow, TrackingHeightSetsViewAndHeight) {
    struct Case {
        float targetY;
        float wantedY, size, rate;
    };
    for (const Case& c : {Case{-3.0f, 0.5f, 6.0f, 3.0f}, Case{0.49f, 0.5f, 6.0f, 3.0f},
                          Case{0.5f, 1.0f, 7.0f, 2.0f}, Case{4.0f, 4.5f, 7.0f, 2.0f}}) {
        SCOPED_TRACE(c.targetY);
        CameraScene s;
        CameraFollow& f = s.Follow();
        s.target->transform().SetPosition({10, c.targetY, 0});
        s.Seconds(4.0f);
        EXPECT_NEAR(s.At().x, 15.0f, 0.01f);
        EXPECT_NEAR(s.At().y, c.wantedY, 0.02f);
        EXPECT_FLOAT_EQ(s.At().z, -10.0f);
        EXPECT_FLOAT_EQ(f.cameraSize, c.size);
        EXPECT_NEAR(s.camera->orthographicSize, c.size, 0.02f);
        EXPECT_FLOAT_EQ(f.smoothSpeed, c.rate);
        EXPECT_NEAR(s.zone->transform().position().x, s.At().x, 1e-4f);
        EXPECT_FLOAT_EQ(s.zone->transform().position().y, -9.0f);
    }
}

// A fall faster than 26 units a second raises the rate to 4, except while the ramp-up runs; the ramp
// starts at 0.1 and grows by the frame time until it passes 3.
TEST(CameraFollow, FastFallAndRampUp) {
    {
        CameraScene s;
        CameraFollow& f = s.Follow();
        s.body->SetVelocity({0, -30});
        s.Seconds(0.04f);
        EXPECT_FLOAT_EQ(f.smoothSpeed, 4.0f);
        s.body->SetVelocity({0, -20});
        s.Seconds(0.04f);
        EXPECT_FLOAT_EQ(f.smoothSpeed, 3.0f) << "a slower fall is followed at the normal rate";
    }
    CameraScene s;
    CameraFollow& f = s.Follow(false);
    s.Seconds(0.1f);
    f.StartFollowPlayer();
    EXPECT_TRUE(f.followingPlayer);
    EXPECT_TRUE(f.isIncreasing);
    EXPECT_NEAR(f.smoothSpeed, 0.1f, 0.021f) << "from 0.1, one frame's growth at most";
    s.body->SetVelocity({0, -30});
    s.Seconds(1.0f);
    EXPECT_TRUE(f.isIncreasing);
    EXPECT_NEAR(f.smoothSpeed, 1.1f, 0.05f) << "the fast fall does not cut the ramp short";
    s.Seconds(2.0f);
    EXPECT_FALSE(f.isIncreasing);
    EXPECT_FLOAT_EQ(f.smoothSpeed, 4.0f) << "after the ramp the fast-fall rate applies again";
}

// After StopFollowPlayer the camera stays where it is but still eases its view to the last size.
TEST(CameraFollow, EasesTheViewAfterAStop) {
    CameraScene s;
    CameraFollow& f = s.Follow();
    s.target->transform().SetPosition({0, 3, 0});
    s.Seconds(0.1f);
    f.StopFollowPlayer();
    const Vector3 stopped = s.At();
    s.target->transform().SetPosition({40, -3, 0});
    s.Seconds(3.0f);
    EXPECT_EQ(s.At().x, stopped.x);
    EXPECT_EQ(s.At().y, stopped.y);
    EXPECT_NEAR(s.camera->orthographicSize, 7.0f, 0.02f);
}

// Narrower screens than the reference widen the view to show the reference width (also while the
// camera follows); wider screens keep the authored size but still compute the factor the zoom uses.
TEST(CameraScaler, SameWidthFrom4By3To21By9) {
    struct Case {
        int width, height;
        float size;
    };
    for (const Case& c : {Case{1440, 1080, 8.0f}, Case{1920, 1080, 6.0f}, Case{2520, 1080, 6.0f}}) {
        SCOPED_TRACE(c.width);
        CameraScene s(c.width, c.height);
        auto& scaler = s.cameraObject->AddComponent<CameraScaler>();
        scaler.referenceHeightSize = 6.0f;
        scaler.referenceAspectRatio = {16, 9};
        auto& zoom = s.cameraObject->AddComponent<CameraZoom>();
        zoom.zoom = 5.0f;
        zoom.smoothSpeed = 2.0f;
        s.w.engine.Step();
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_NEAR(scaler.GetCameraResize(), 6.0f * (16.0f / 9.0f) / (aspect * 6.0f), 1e-4f);
        EXPECT_NEAR(zoom.zoom, 5.0f * scaler.GetCameraResize(), 1e-4f);
        s.Seconds(5.0f);
        EXPECT_NEAR(s.camera->orthographicSize, zoom.zoom, 0.02f);

        CameraScene level(c.width, c.height);
        level.cameraObject->AddComponent<CameraScaler>();
        level.Follow();
        level.Seconds(4.0f);
        EXPECT_NEAR(level.camera->orthographicSize, c.size, 0.02f) << "the level's view";
        EXPECT_GE(level.camera->orthographicSize * aspect, 6.0f * 16.0f / 9.0f - 0.05f) << "as wide as 16:9";
    }
}

// What counts as in view: the view's rectangle (height 2 × orthographicSize, width by the screen's
// shape) widened by the margin, around where the camera is now.
TEST(CameraView, InViewFollowsTheScreenAndTheMargin) {
    struct Case {
        std::string name;
        int width, height;
        Vector2 point;
        float margin;
        bool inView;
    };
    // The camera looks at (10, 2) with half a height of 6: 16:9 sees x in 10 ± 10.67.
    const std::vector<Case> cases = {
        {"the centre", 1920, 1080, {10, 2}, 0, true},
        {"just inside the right edge", 1920, 1080, {20.6f, 2}, 0, true},
        {"just outside it", 1920, 1080, {20.8f, 2}, 0, false},
        {"just outside it, within the margin", 1920, 1080, {20.8f, 2}, 0.5f, true},
        {"far to the left", 1920, 1080, {-5, 2}, 3, false},
        {"above the top edge", 1920, 1080, {10, 8.5f}, 0, false},
        {"above it, within the margin", 1920, 1080, {10, 8.5f}, 1, true},
        {"a 4:3 screen sees less to the side", 1440, 1080, {19, 2}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScene s(c.width, c.height);
        s.cameraObject->transform().SetPosition({10, 2, -10});
        s.w.engine.Step();
        EXPECT_EQ(s.camera->InView(c.point, c.margin), c.inView);
    }
    CameraScene s;
    s.w.engine.Step();
    EXPECT_TRUE(s.camera->InView({5, 0}, 0));
    s.cameraObject->transform().SetPosition({40, 0, -10});
    EXPECT_FALSE(s.camera->InView({5, 0}, 0)) << "the camera's move counts at once";
}

// The sensor starts the camera following gently when the avatar runs into it, not before.
TEST(FollowSensor, StartsTheCameraWhenTheAvatarEnters) {
    CameraScene s;
    CameraFollow& f = s.Follow(false);
    GameObject& sensor = s.w.engine.CreateObject("FollowSensor");
    sensor.SetLayer(AvatarBuilder::kPickupLayer);
    sensor.transform().SetPosition({4, 0, 0});
    auto& box = sensor.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({0.5f, 20});
    sensor.AddComponent<FollowSensor>();
    GameObject& floor = s.w.engine.CreateObject("Floor");
    floor.SetLayer(AvatarBuilder::kPlatformLayer);
    floor.transform().SetPosition({0, -5, 0});
    floor.AddComponent<BoxCollider2D>().SetSize({100, 2});
    Player& player = AvatarBuilder::Create(s.w.engine, {0, -3.1f, 0});
    f.targert = player.gameObject();
    const Vector3 still = s.At();
    s.Seconds(0.2f);
    EXPECT_FALSE(f.followingPlayer);
    EXPECT_EQ(s.At().x, still.x);
    s.Seconds(0.6f);
    EXPECT_TRUE(f.followingPlayer);
    EXPECT_TRUE(f.isIncreasing);
    EXPECT_LT(f.smoothSpeed, 1.0f);
}

// An endless row: the tile at the far end moves to the near end before the view reaches the row's
// edge, either way, and the row drifts with the camera by its parallax speed.
TEST(ScrollingBackground, RecyclesTilesBothWaysAndDrifts) {
    CameraScene s;
    GameObject& row = s.w.engine.CreateObject("Row");
    auto& scroll = row.AddComponent<ScrollingBackground>();
    scroll.backgroundSize = 24;
    scroll.parallaxSpeed = 0.5f;
    for (int i = 0; i < 3; ++i)
        s.w.engine.CreateObject("Tile", &row.transform()).transform().SetPosition({(i - 1) * 24.0f, 0, 0});
    s.w.engine.Step();
    s.cameraObject->transform().SetPosition({10, 0, -10});
    s.w.engine.Step();
    EXPECT_FLOAT_EQ(row.transform().position().x, 5.0f) << "half the camera's move";
    EXPECT_EQ(scroll.leftIndex, 0);
    s.cameraObject->transform().SetPosition({50, 0, -10});
    s.w.engine.Step();
    EXPECT_EQ(scroll.rightIndex, 0) << "the leftmost tile went to the right end";
    EXPECT_EQ(scroll.leftIndex, 1);
    EXPECT_FLOAT_EQ(scroll.patterns[0]->transform().position().x, 25.0f + 48.0f);
    // Standing in the world (speed 0), so only the camera's own move brings the left edge near.
    scroll.parallaxSpeed = 0.0f;
    const float leftmost = scroll.patterns[1]->transform().position().x;
    s.cameraObject->transform().SetPosition({leftmost - 1.0f, 0, -10});
    s.w.engine.Step();
    EXPECT_EQ(scroll.leftIndex, 0) << "and back: the right end went to the left";
    EXPECT_EQ(scroll.rightIndex, 2) << "the indices wrap";
    EXPECT_FLOAT_EQ(scroll.patterns[0]->transform().position().x,
                    scroll.patterns[1]->transform().position().x - 24.0f);
}

// The scenery of the current map's layout shows; a layout without scenery of its own wears the first.
TEST(ParallaxConfig, ShowsTheCurrentMapsScenery) {
    for (const auto& [layout, shown] : {std::pair{2, 2}, std::pair{1, 1}, std::pair{7, 0}}) {
        CameraScene s;
        s.w.data->UpdateMapLevels({1, layout});
        s.w.data->UpdateMapCurrentIndex(1);
        auto& config = s.w.engine.CreateObject("Scenery").AddComponent<ParallaxConfig>();
        for (int i = 0; i < 3; ++i)
            config.levelBackgrounds.emplace_back(s.w.engine.CreateObject("Background"));
        s.w.engine.Step();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(config.levelBackgrounds[static_cast<std::size_t>(i)]->activeSelf(), i == shown)
                << layout;
    }
}

// Every sprite of the scene is sorted, not only the sorter's own: lower art (or art further left)
// comes in front; halves round to even; the bottom of a picture sorts by its feet.
TEST(LayerSorterByAxis, SortsEverySpriteOfTheScene) {
    CameraScene s;
    const auto sprite = [&](Vector3 at, const char* file = "art/play/coin.svg") -> SpriteRenderer& {
        GameObject& o = s.w.engine.CreateObject("Art");
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = Sprite{file};
        return r;
    };
    SpriteRenderer& low = sprite({0, -1.0f, 0});
    SpriteRenderer& high = sprite({0, 2.0f, 0});
    SpriteRenderer& half = sprite({0, 0.125f, 0});
    SpriteRenderer& feet = sprite({5, 1.0f, 0});
    GameObject& sorterObject = s.w.engine.CreateObject("Sorter");
    auto& sorter = sorterObject.AddComponent<LayerSorterByAxis>();
    EXPECT_EQ(low.sortingOrder, 100);
    EXPECT_EQ(high.sortingOrder, -200);
    EXPECT_GT(low.sortingOrder, high.sortingOrder) << "lower art in front";
    EXPECT_EQ(half.sortingOrder, -12) << "12.5 rounds to even";
    sorter._sortingSelector = SortingOrigin::Bottom;
    const auto natural = s.w.engine.GetSystem<Renderer>()->NaturalSize(feet.sprite);
    ASSERT_TRUE(natural.has_value());
    EXPECT_EQ(sorter.SortingOrderOf(feet),
              -static_cast<int>(std::nearbyint((1.0f - natural->y / 200.0f) * 100.0f)));
    sorter._sortingSelector = SortingOrigin::Pivot;
    sorter._sortingAxis = SortingAxis::X;
    high.transform().SetPosition({-3, 2, 0});
    s.Seconds(0.2f);
    EXPECT_EQ(high.sortingOrder, 300) << "re-sorted after the interval, by x";
    GameObject& once = s.w.engine.CreateObject("Once");
    once.SetActive(false);
    auto& onceSorter = once.AddComponent<LayerSorterByAxis>();
    onceSorter._runOnlyOnce = true;
    once.SetActive(true);
    EXPECT_FALSE(onceSorter.enabled()) << "static scenery is sorted once, then the sorter rests";
}

}  // namespace
}  // namespace paso::game::test
