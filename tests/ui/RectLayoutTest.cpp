#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace paso {
namespace {

// Anchors and pivots as the screens use them: cards placed with pivot and anchors at a corner,
// bars stretched over their parent, a caption across the top.
TEST(RectLayoutTest, PlacesRectanglesByAnchorsAndPivot) {
    const Rect parent{0, 0, 400, 200};
    const struct {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        {"moved from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 50},
         {160, 55, 100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}, {0, 150, 100, 50}},
        {"bottom-left, moved right", {0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 50}, {100, 0, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 400, 200}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 5, 380, 190}},
        {"stretched across, fixed height at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 40},
         {0, 150, 400, 40}},
        {"right pivot", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {50, 50}, {350, 75, 50, 50}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RectLayout::Compute(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta),
                  c.expected)
            << c.name;
    }
}

TEST(RectLayoutTest, ScalesTheCanvasFromTheReference) {
    const Vector2 reference{1920, 1080};
    const struct {
        Vector2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{960, 540}, 0.5f, 0.5f},
        {{1280, 1080}, 0.0f, 1280.0f / 1920.0f},  // width followed
        {{1280, 1080}, 1.0f, 1.0f},               // height followed
        {{2400, 1080}, 0.5f, 1.1180340f},         // geometric mean of 1.25 and 1
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(RectLayout::CanvasScale(c.screen, reference, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// Code places elements both ways: by anchored position and by the transform's local position
// (the item list places items at local x = 0.55 w + 1.25 w i). Both must agree.
TEST(RectLayoutTest, LocalPositionAndAnchoredPositionStayInStep) {
    test::UiTestWorld world(1920, 1080);
    GameObject& canvas = UiBuilder::CreateCanvas(world.engine);
    GameObject& panel = UiBuilder::CreateRect(canvas.transform(), "Panel", {400, 200});
    GameObject& item = UiBuilder::CreateRect(panel.transform(), "Item", {100, 50}, {}, {0, 1});
    auto* rt = item.GetComponent<RectTransform>();
    rt->SetPivot({0, 1});

    // Anchor (0, 1) of a 400×200 parent is (-200, 100) from the parent's centre.
    EXPECT_EQ(item.transform().localPosition(), Vector3(-200, 100, 0));
    item.transform().SetLocalPosition({-150, 80, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(50, -20));
    rt->SetAnchoredPosition({10, 0});
    EXPECT_EQ(item.transform().localPosition(), Vector3(-190, 100, 0));

    // Screen rectangle: 1920×1080 canvas at scale 1, panel centred, item at its top-left + (10, 0).
    world.engine.Step();
    const auto box = world.renderer->ScreenRectOf(item);
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (Rect{960 - 200 + 10, 540 - 100, 100, 50}));
}

TEST(RectLayoutTest, SettingTheSizeKeepsTheAnchors) {
    test::UiTestWorld world(1920, 1080);
    GameObject& canvas = UiBuilder::CreateCanvas(world.engine);
    GameObject& bar = UiBuilder::CreateRect(canvas.transform(), "Bar", {600, 40});
    GameObject& fill = UiBuilder::CreateStretched(bar.transform(), "Fill");
    auto* rt = fill.GetComponent<RectTransform>();
    rt->SetWidth(150);
    EXPECT_EQ(rt->size(), Vector2(150, 40));
    EXPECT_EQ(rt->sizeDelta(), Vector2(-450, 0));
    EXPECT_EQ(rt->anchorMax(), Vector2(1, 1));
}

}  // namespace
}  // namespace paso
