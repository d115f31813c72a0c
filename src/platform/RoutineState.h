#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace paso {

class Component;
class RoutineScheduler;

// What a suspended routine waits for.
enum class WaitKind {
    None,        // running, or finished
    NextFrame,   // resumes in a later frame's routine pass
    ScaledTime,  // game time reaches `until`
    Realtime,    // unscaled time reaches `until`
    FixedStep,   // a physics step after the one counted in `step`
    Condition,   // `condition` holds
    Child,       // a child routine was pushed and runs at once
};

// One started routine: its stack of frames (the top routine and the children it awaits) and its wait.
// Children are resumed by the scheduler's loop rather than by symmetric transfer, so a long chain of
// children that finish without waiting cannot grow the call stack.
class RoutineState {
public:
    RoutineState(RoutineScheduler& scheduler, Component* owner, std::uint64_t id,
                 std::coroutine_handle<> top);
    ~RoutineState();
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;

    // The routine being resumed right now (main thread only), for the awaitables.
    static RoutineState* Current();

    std::uint64_t id() const { return id_; }
    Component* owner() const { return owner_; }
    bool finished() const { return finished_; }
    bool running() const { return running_; }
    WaitKind waitKind() const { return wait_; }
    RoutineScheduler& scheduler() const { return *scheduler_; }

    void WaitNextFrame();
    void WaitScaled(double until);
    void WaitRealtime(double until);
    void WaitFixedStep();
    void WaitCondition(std::function<bool()> condition);
    void PushChild(std::coroutine_handle<> child);

    bool Ready() const;
    // Resumes until the routine waits again or ends.
    void Drive();
    // Ends the routine; when called from inside it, the frames go once it next suspends.
    void Stop();

private:
    void DestroyFrames();

    RoutineScheduler* scheduler_;
    Component* owner_;
    std::uint64_t id_;
    std::vector<std::coroutine_handle<>> stack_;
    WaitKind wait_ = WaitKind::None;
    double until_ = 0.0;
    std::uint64_t mark_ = 0;
    std::function<bool()> condition_;
    bool running_ = false;
    bool stopRequested_ = false;
    bool finished_ = false;
};

}  // namespace paso
