/*
 * Runs one routine as a stack of coroutine frames, with the deepest awaited child last. Drive
 * resumes that last frame; while it runs, awaitables reach this object through Current and record
 * a wait, which Ready later tests against the clock, the step count or a condition. Only the first
 * frame is destroyed directly, since child frames belong to Routine objects inside their parents.
 */
#include "platform/RoutineState.h"

#include "platform/RoutineScheduler.h"
#include "platform/Time.h"

namespace paso {

namespace {
RoutineState* current = nullptr;
}

RoutineState::RoutineState(RoutineScheduler& scheduler, Component* owner, std::uint64_t id,
                           std::coroutine_handle<> top)
    : scheduler_(&scheduler), owner_(owner), id_(id) {
    stack_.push_back(top);
}

RoutineState::~RoutineState() { DestroyFrames(); }

RoutineState* RoutineState::Current() { return current; }

void RoutineState::WaitNextFrame() {
    wait_ = WaitKind::NextFrame;
    // A wait begun in frame 10 marks 10 and ends in frame 11, however often Ready is asked before
    // then.
    mark_ = scheduler_->time().frameCount();
}

// The limit is a point on the game clock, not a duration.
void RoutineState::WaitScaled(double until) {
    wait_ = WaitKind::ScaledTime;
    until_ = until;
}

void RoutineState::WaitRealtime(double until) {
    wait_ = WaitKind::Realtime;
    until_ = until;
}

void RoutineState::WaitFixedStep() {
    wait_ = WaitKind::FixedStep;
    mark_ = scheduler_->fixedStepCount();
}

void RoutineState::WaitCondition(std::function<bool()> condition) {
    wait_ = WaitKind::Condition;
    condition_ = std::move(condition);
}

void RoutineState::PushChild(std::coroutine_handle<> child) {
    wait_ = WaitKind::Child;
    stack_.push_back(child);
}

bool RoutineState::Ready() const {
    const Time& t = scheduler_->time();
    switch (wait_) {
        case WaitKind::NextFrame:
            return t.frameCount() > mark_;
        case WaitKind::ScaledTime:
            return t.timeAsDouble() >= until_;
        case WaitKind::Realtime:
            return t.unscaledTimeAsDouble() >= until_;
        case WaitKind::FixedStep:
            return scheduler_->fixedStepCount() > mark_;
        case WaitKind::Condition:
            return condition_ && condition_();
        case WaitKind::Child:
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineState::Drive() {
    if (finished_ || running_) return;
    running_ = true;
    // Drive can nest when a routine starts another one, so the outer routine must become current
    // again afterwards.
    RoutineState* previous = current;
    while (!stack_.empty() && !stopRequested_) {
        std::coroutine_handle<> leaf = stack_.back();
        // Cleared before resuming, so that a wait found afterwards was set by this run.
        wait_ = WaitKind::None;
        condition_ = nullptr;
        current = this;
        leaf.resume();
        current = previous;
        if (stopRequested_) break;
        if (leaf.done()) {
            // A finished child is popped and its parent resumed in this loop; the child's frame
            // belongs to the Routine object in the parent's frame. The top frame is ours.
            if (stack_.size() == 1) {
                stack_.clear();
                leaf.destroy();
                break;
            }
            stack_.pop_back();
            continue;
        }
        // The pushed child is now last on the stack and starts in this same call: [top] becomes
        // [top, child], and [top] again once the child ends.
        if (wait_ == WaitKind::Child) continue;
        break;
    }
    current = previous;
    running_ = false;
    if (stopRequested_ || stack_.empty()) {
        DestroyFrames();
        finished_ = true;
        wait_ = WaitKind::None;
    }
}

void RoutineState::Stop() {
    if (finished_) return;
    if (running_) {
        // A frame must not be destroyed while it is executing, so Drive does it after resume
        // returns.
        stopRequested_ = true;
        return;
    }
    DestroyFrames();
    finished_ = true;
    wait_ = WaitKind::None;
}

void RoutineState::DestroyFrames() {
    // Destroying the top frame destroys the Routine objects inside it, and with them the children.
    if (!stack_.empty()) {
        std::coroutine_handle<> top = stack_.front();
        // Emptied before the destroy, so a later call finds nothing and the frame is destroyed
        // only once.
        stack_.clear();
        top.destroy();
    }
    condition_ = nullptr;
}

}  // namespace paso
