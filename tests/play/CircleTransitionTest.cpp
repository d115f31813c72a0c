/*
 * Drives the circle transition on a virtual 60 fps clock, so every check falls on a known frame
 * and no real time passes. A shared scene builds a canvas with an outgoing panel, a hidden
 * incoming one and a corner point. The tests hand these to the transition, switch its object on,
 * step the engine and read the active flags before and after the swap. A last test drives a scene
 * of its own with a headless renderer and saves two screenshots.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UiBuilder.h"
#include "play/CircleAnimationTransition.h"
#include "scenes/CircleTransitionBuilder.h"

namespace paso::game::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The engine is a member with an initializer, so it exists before the constructor body creates
// objects through it. The pointers only refer to those objects.
struct TransitionScene {
    TransitionScene() {
        GameObject& canvas = UiBuilder::CreateCanvas(engine);
        from = &UiBuilder::CreateRect(canvas.transform(), "Quiz", {800, 600});
        to = &UiBuilder::CreateRect(canvas.transform(), "WinPanel", {800, 600});
        to->SetActive(false);
        // Placed off centre, so a circle left at the middle of the canvas would fail the position
        // check.
        point = &UiBuilder::CreateRect(canvas.transform(), "Counter", {100, 100}, {-500, 300});
        transition = &CircleTransitionBuilder::Add(canvas.transform());
        engine.Step();
    }
    // Adding 0.5 rounds to the nearest whole frame; a bare cast could lose one to float error. 0.4
    // s gives 24 steps, 0.45 s gives 27.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine.Step();
    }
    // Position and panels are set before activation, because switching the object on is what
    // starts the animation.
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
    // Read before any step, so the new position must apply at once.
    const Vector3 at = s.transition->transform().position();
    EXPECT_FLOAT_EQ(at.x, s.point->transform().position().x);
    EXPECT_FLOAT_EQ(at.y, s.point->transform().position().y);
    EXPECT_EQ(at.z, 0.0f);

    // Frame 24 is still before the swap, frame 36 after it, and by frame 63 (1.05 s) the circle
    // must be gone.
    s.Seconds(0.4f);
    EXPECT_TRUE(s.from->activeSelf()) << "not yet covered";
    EXPECT_FALSE(s.to->activeSelf());
    EXPECT_GT(s.transition->transform().localScale().x, 15.0f) << "the circle grows";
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
    // Must hold before going on: activating an object that is still active would not be a new
    // showing.
    ASSERT_FALSE(s.transition->gameObject().activeSelf());
    // The roles are reversed, so the second run has to bring back the first panel.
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

// The pictures of the transition for docs/play: growing from the corner counter over the quiz panel,
// and covering the screen at the swap. Only with PASO_SHOTS_DIR set.
TEST(CircleAnimationTransition, PicturesForTheDocs) {
    const char* shots = std::getenv("PASO_SHOTS_DIR");
    // The skip also leaves the test here, so the path below is never built from a null pointer.
    if (!shots) GTEST_SKIP() << "PASO_SHOTS_DIR not set";
    Engine engine{Clock::Virtual(kFrame)};
    Renderer::Options options;
    options.headless = true;
    options.drawUnseenFrames = false;
    auto& renderer = engine.AddSystem(std::make_unique<Renderer>(engine, options));
    GameObject& canvas = UiBuilder::CreateCanvas(engine);
    UiBuilder::CreateImage(canvas.transform(), "Background", Sprite{"art/shell/game_background.svg"},
                           {2600, 1100});
    GameObject& quiz =
        UiBuilder::CreateImage(canvas.transform(), "Quiz", Sprite{"art/shell/panel.svg"}, {1120, 700})
            .gameObject();
    GameObject& win = UiBuilder::CreateRect(canvas.transform(), "WinPanel", {800, 600});
    win.SetActive(false);
    GameObject& counter = UiBuilder::CreateRect(canvas.transform(), "Counter", {100, 100}, {-700, 380});
    CircleAnimationTransition& transition = CircleTransitionBuilder::Add(canvas.transform());
    engine.Step();
    transition.SetNewPosition(counter.transform());
    transition.SetPanelToActive(win);
    transition.SetPanelToDeactive(quiz);
    transition.gameObject().SetActive(true);
    const std::filesystem::path folder(shots);
    std::filesystem::create_directories(folder);
    // The counts add up: the first picture is taken after 14 frames, the second after 14 + 17 =
    // 31, about 0.52 s in.
    for (const auto& [frames, file] :
         {std::pair{14, "transition-growing.png"}, std::pair{17, "transition-covered.png"}}) {
        for (int i = 0; i < frames; ++i) engine.Step();
        EXPECT_TRUE(renderer.SaveScreenshot(folder / file)) << file;
    }
    EXPECT_FALSE(quiz.activeSelf());
}

}  // namespace
}  // namespace paso::game::test
