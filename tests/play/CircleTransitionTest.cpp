#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/UiBuilder.h"
#include "play/CircleAnimationTransition.h"
#include "scenes/CircleTransitionBuilder.h"

namespace paso::game::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct TransitionScene {
    TransitionScene() {
        GameObject& canvas = UiBuilder::CreateCanvas(engine);
        from = &UiBuilder::CreateRect(canvas.transform(), "Quiz", {800, 600});
        to = &UiBuilder::CreateRect(canvas.transform(), "WinPanel", {800, 600});
        to->SetActive(false);
        point = &UiBuilder::CreateRect(canvas.transform(), "Counter", {100, 100}, {-500, 300});
        transition = &CircleTransitionBuilder::Add(canvas.transform());
        engine.Step();
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine.Step();
    }
    void Play() {
        transition->SetNewPosition(point->transform());
        transition->SetPanelToActive(*to);
        transition->SetPanelToDeactive(*from);
        transition->gameObject().SetActive(true);
    }

    Engine engine{Clock::Virtual(kFrame)};
    GameObject* from = nullptr;
    GameObject* to = nullptr;
    GameObject* point = nullptr;
    CircleAnimationTransition* transition = nullptr;
};

// The panels change only while the circle covers the screen, and the circle hides itself at the end:
// a swap at the start would show the next panel before the circle hides the old one.
TEST(CircleAnimationTransition, SwapsPanelsWhileCoveredThenHidesItself) {
    TransitionScene s;
    EXPECT_FALSE(s.transition->gameObject().activeSelf()) << "built hidden";
    s.Play();
    const Vector3 at = s.transition->transform().position();
    EXPECT_FLOAT_EQ(at.x, s.point->transform().position().x);
    EXPECT_FLOAT_EQ(at.y, s.point->transform().position().y);
    EXPECT_EQ(at.z, 0.0f);

    s.Seconds(0.4f);
    EXPECT_TRUE(s.from->activeSelf()) << "not yet covered";
    EXPECT_FALSE(s.to->activeSelf());
    EXPECT_GT(s.transition->transform().localScale().x, 20.0f) << "the circle grows";
    s.Seconds(0.2f);
    EXPECT_FALSE(s.from->activeSelf()) << "swapped under the circle";
    EXPECT_TRUE(s.to->activeSelf());
    EXPECT_TRUE(s.transition->gameObject().activeSelf());
    s.Seconds(0.45f);
    EXPECT_FALSE(s.transition->gameObject().activeSelf()) << "hidden once it has shrunk";
}

// A second showing plays the whole circle again (the animator would otherwise stay at its end).
TEST(CircleAnimationTransition, PlaysAgainOnEveryShowing) {
    TransitionScene s;
    s.Play();
    s.Seconds(1.1f);
    ASSERT_FALSE(s.transition->gameObject().activeSelf());
    s.transition->SetPanelToActive(*s.from);
    s.transition->SetPanelToDeactive(*s.to);
    s.transition->gameObject().SetActive(true);
    s.Seconds(0.3f);
    EXPECT_TRUE(s.to->activeSelf()) << "starts from the beginning, not at the swap";
    s.Seconds(0.3f);
    EXPECT_TRUE(s.from->activeSelf());
    EXPECT_FALSE(s.to->activeSelf());
    s.Seconds(0.5f);
    EXPECT_FALSE(s.transition->gameObject().activeSelf());
}

// Without panels set the swap does nothing and the transition still ends.
TEST(CircleAnimationTransition, WithoutPanelsOnlyPlays) {
    TransitionScene s;
    s.transition->gameObject().SetActive(true);
    s.Seconds(1.1f);
    EXPECT_FALSE(s.transition->gameObject().activeSelf());
    EXPECT_TRUE(s.from->activeSelf());
    EXPECT_FALSE(s.to->activeSelf());
}

}  // namespace
}  // namespace paso::game::test
