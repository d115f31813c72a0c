/*
 * Suspends a routine by recording in the current RoutineState what it waits for; the coroutine
 * handle goes unused.
 */
#include "platform/Wait.h"

#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/RoutineState.h"
#include "platform/Time.h"

namespace paso {

namespace {

// Logs and returns null when no routine is current, and the callers then register no wait.
RoutineState* Awaiting() {
    RoutineState* state = RoutineState::Current();
    if (!state) Log::Error("a wait was awaited outside the routine scheduler");
    return state;
}

}  // namespace

// Stores a deadline, not a duration: 2 seconds awaited at time 10 gives 12.
void WaitSeconds::await_suspend(std::coroutine_handle<>) const {
    if (RoutineState* s = Awaiting()) s->WaitScaled(s->scheduler().time().timeAsDouble() + seconds);
}

void WaitSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
    if (RoutineState* s = Awaiting()) s->WaitRealtime(s->scheduler().time().unscaledTimeAsDouble() + seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<>) const {
    if (RoutineState* s = Awaiting()) s->WaitNextFrame();
}

void NextFixedStep::await_suspend(std::coroutine_handle<>) const {
    if (RoutineState* s = Awaiting()) s->WaitFixedStep();
}

// Reached only when await_ready found the condition false.
void WaitUntil::await_suspend(std::coroutine_handle<>) const {
    if (RoutineState* s = Awaiting()) s->WaitCondition(condition);
}

}  // namespace paso
