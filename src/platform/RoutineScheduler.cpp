/*
 * Keeps started routines in start order and drives those whose wait is over, in the frame pass or,
 * for physics waits, after a fixed step. Start, Stop and the passes hand finished routines to
 * Forget, which unlinks them from their owner and sets dirty_. Compact then frees them once a pass
 * has ended its loop, not in the middle of the walk.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/RoutineState.h"

namespace paso {

// Only a reference is kept, so the clock must outlive the scheduler.
RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

// Defined here because unique_ptr needs the complete RoutineState type to delete it.
RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    const std::uint64_t id = nextId_++;
    auto state = std::make_unique<RoutineState>(*this, owner, id, routine.Release());
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    // Linked before the first Drive so that the routine can already be stopped through its owner
    // while it runs.
    if (owner) owner->routines_.push_back(&ref);
    ref.Drive();
    if (ref.finished()) {
        Forget(ref);
        return {};
    }
    return {id};
}

void RoutineScheduler::Stop(Component* owner, RoutineHandle handle) {
    if (!owner || !handle) return;
    for (RoutineState* s : owner->routines_) {
        if (s->id() == handle.id) {
            s->Stop();
            if (s->finished()) Forget(*s);
            // Forget may have changed the list being looped over, so leave at once.
            return;
        }
    }
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner) return;
    // Copy: stopping a routine may not call back here, but Forget edits the owner's list.
    const std::vector<RoutineState*> owned = owner->routines_;
    for (RoutineState* s : owned) {
        s->Stop();
        if (s->finished()) Forget(*s);
    }
}

void RoutineScheduler::Forget(RoutineState& state) {
    if (Component* owner = state.owner()) {
        auto& list = owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), &state), list.end());
    }
    dirty_ = true;
}

void RoutineScheduler::ResumeFramePass() {
    // Routines started during this pass are not visited until the next one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished() || s.running() || !s.Ready()) continue;
        s.Drive();
        if (s.finished()) Forget(s);
    }
    Compact();
}

void RoutineScheduler::ResumeFixedPass() {
    // Counted first: a wait marked at step 7 is ready at 8, while one begun during this pass is
    // marked 8 and stays for the next.
    ++fixedSteps_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished() || s.running() || s.waitKind() != WaitKind::FixedStep || !s.Ready()) continue;
        s.Drive();
        if (s.finished()) Forget(s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    // A routine still running (this pass was entered from inside it) is kept even when finished.
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineState>& s) { return s->finished() && !s->running(); });
}

}  // namespace paso
