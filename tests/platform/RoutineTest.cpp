/*
 * Runs component routines on a virtual clock and checks at which frame each kind of wait lets them
 * go on. The routines append entries to `events`, so a test starts one, advances the engine by a
 * counted number of frames and compares the list. Frame counts are mostly chosen just below and
 * just above the expected moment, which catches both early and late resumption. The remaining
 * tests cover how routines end: by finishing, by a stop call, or because their owner is disabled,
 * deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Wait.h"

namespace {

using paso::Component;
using paso::Engine;
using paso::GameObject;
using paso::NextFixedStep;
using paso::NextFrame;
using paso::Routine;
using paso::RoutineHandle;
using paso::WaitSeconds;
using paso::WaitSecondsRealtime;
using paso::WaitUntil;

// Routines are member functions taking values, never capturing lambdas.
class Runner : public Component {
public:
    std::vector<std::string> events;
    // Stays -1 until `Seconds` gets past its wait.
    int frameAtEnd = -1;

    Routine Seconds(float s) {
        events.push_back("begin");
        co_await WaitSeconds{s};
        events.push_back("end");
        frameAtEnd = static_cast<int>(time().frameCount());
    }
    Routine Realtime(float s) {
        co_await WaitSecondsRealtime{s};
        events.push_back("realtime");
    }
    // With n = 0 the loop never waits, so the routine finishes inside `StartRoutine`.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            events.push_back("frame" + std::to_string(time().frameCount()));
        }
    }
    Routine FixedSteps(int n) {
        for (int i = 0; i < n; ++i) co_await NextFixedStep{};
        events.push_back("fixed");
    }
    Routine Child(std::string name) {
        events.push_back(name + ">");
        co_await NextFrame{};
        events.push_back("<" + name);
    }
    // Each `co_await` holds the parent until that child has finished, so "b>" cannot come before
    // "<a".
    Routine Parent() {
        co_await Child("a");
        co_await Child("b");
        events.push_back("parent done");
    }
    // A chain of children that all finish without waiting must not grow the call stack.
    Routine Chain(int depth) {
        if (depth > 0) co_await Chain(depth - 1);
    }
    Routine Deep() {
        // `Chain(3)` nests four routines, so this makes 80000 completions within one
        // `StartRoutine` call. A stack frame kept for each would overflow the stack.
        for (int i = 0; i < 20000; ++i) co_await Chain(3);
        events.push_back("deep done");
    }
    // The pointer is read again after every wait, so the int must outlive the routine.
    Routine Until(int* flag) {
        co_await WaitUntil{[flag] { return *flag != 0; }};
        events.push_back("until");
    }
    Routine StopsItself() {
        events.push_back("before");
        // The routine is still executing when it is stopped. It runs on to its next wait and is
        // not resumed from there.
        StopAllRoutines();
        co_await NextFrame{};
        events.push_back("after");
    }
};

// Members are initialised in declaration order, so `engine` must come before the two references
// taken from it.
struct RoutineFixture : ::testing::Test {
    Engine engine;  // virtual clock: 1/60 s frames
    GameObject& object = engine.CreateObject("runner");
    Runner& runner = object.AddComponent<Runner>();
};

TEST_F(RoutineFixture, ScaledWaitTakesGameTimeAndStopsAtTimeScaleZero) {
    runner.StartRoutine(runner.Seconds(10.0f));
    EXPECT_EQ(runner.events, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    // 10 s at 1/60 s is 600 frames: after 599 the wait must still hold. The two frames that follow
    // leave one spare for rounding.
    engine.RunFrames(599);
    EXPECT_EQ(runner.events.size(), 1u);
    engine.RunFrames(2);
    EXPECT_EQ(runner.events.back(), "end");
    EXPECT_GE(runner.frameAtEnd, 600);

    runner.events.clear();
    runner.StartRoutine(runner.Seconds(0.1f));
    runner.StartRoutine(runner.Realtime(0.1f));
    engine.time().SetTimeScale(0.0f);
    // 60 frames are 1 s of real time, well past 0.1 s, yet the scaled wait has not moved. Back at
    // scale 1, ten frames give about 0.17 s and it ends.
    engine.RunFrames(60);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"begin", "realtime"}));
    engine.time().SetTimeScale(1.0f);
    engine.RunFrames(10);
    EXPECT_EQ(runner.events.back(), "end");
}

TEST_F(RoutineFixture, NextFrameResumesOncePerFrameAndFixedStepFollowsPhysicsSteps) {
    runner.StartRoutine(runner.Frames(3));
    engine.RunFrames(3);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"frame1", "frame2", "frame3"}));

    runner.events.clear();
    runner.StartRoutine(runner.FixedSteps(5));  // 0.1 s of 0.02 s steps
    // Three frames have already run, giving 0.05 s and 2 physics steps. Five more reach 0.133 s,
    // or 6 steps, so only 4 are new and the routine still waits. Two more reach 0.167 s, or 8
    // steps, which covers the fifth.
    engine.RunFrames(5);
    EXPECT_TRUE(runner.events.empty());
    engine.RunFrames(2);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"fixed"}));
}

TEST_F(RoutineFixture, ChildRoutinesRunInOrderAndLongChainsDoNotOverflow) {
    runner.StartRoutine(runner.Parent());
    // The two children wait one frame each, so three frames are enough for both.
    engine.RunFrames(3);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"a>", "<a", "b>", "<b", "parent done"}));

    runner.events.clear();
    runner.StartRoutine(runner.Deep());
    EXPECT_EQ(runner.events, (std::vector<std::string>{"deep done"}));
}

TEST_F(RoutineFixture, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    runner.StartRoutine(runner.Seconds(1.0f));
    // Disabling ends the routine rather than pausing it. Enabling again does not revive it: 120
    // frames are 2 s, twice the wait, and no "end" appears.
    runner.SetEnabled(false);
    runner.SetEnabled(true);
    engine.RunFrames(120);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"begin"}));

    runner.StartRoutine(runner.Frames(100));
    object.SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(engine.routines().Count(), 0u);
    object.SetActive(true);

    runner.StartRoutine(runner.Frames(100));
    engine.Destroy(object);
    engine.RunFrames(3);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineFixture, StopRoutineAndStoppingFromInside) {
    RoutineHandle h = runner.StartRoutine(runner.Frames(10));
    // Two frames give two entries, and the five after the stop must add none.
    engine.RunFrames(2);
    runner.StopRoutine(h);
    engine.RunFrames(5);
    EXPECT_EQ(runner.events.size(), 2u);
    runner.StopRoutine(h);  // a finished routine: nothing happens

    runner.events.clear();
    RoutineHandle done = runner.StartRoutine(runner.Frames(0));
    EXPECT_FALSE(done) << "a routine that ends at once leaves no handle";
    runner.StopRoutine(done);

    runner.StartRoutine(runner.StopsItself());
    engine.RunFrames(2);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineFixture, ConditionWaitAndInvoke) {
    int flag = 0;
    runner.StartRoutine(runner.Until(&flag));
    engine.RunFrames(5);
    EXPECT_TRUE(runner.events.empty());
    flag = 1;
    // A single step is enough once the condition holds.
    engine.Step();
    EXPECT_EQ(runner.events, (std::vector<std::string>{"until"}));

    int calls = 0;
    runner.Invoke(0.5f, [&calls] { ++calls; });
    // 0.5 s is 30 frames, so 29 must not fire the call. 31 must, and exactly once.
    engine.RunFrames(29);
    EXPECT_EQ(calls, 0);
    engine.RunFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineFixture, InactiveComponentCannotStartRoutines) {
    runner.SetEnabled(false);
    // The refused start gives an empty handle and leaves nothing registered with the engine.
    EXPECT_FALSE(runner.StartRoutine(runner.Frames(3)));
    EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace

namespace {

TEST(Time, FramesOfOneStepGiveOneStepEachEvenAsFloats) {
    // 0.02f is a little below 0.02: the accumulator must not drop a step every few frames.
    paso::Engine engine(paso::Clock::Virtual(0.02f));
    Runner& runner = engine.CreateObject("r").AddComponent<Runner>();
    runner.StartRoutine(runner.FixedSteps(1000));
    // There is no spare frame here: one dropped step in 1000 would leave the routine waiting and
    // `events` empty.
    engine.RunFrames(1000);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"fixed"}));
    EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace
