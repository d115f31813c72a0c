/*
 * Owns a coroutine frame until it is moved or released, and turns co_await on a routine into a
 * child pushed onto the current RoutineState.
 */
#include "platform/Routine.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/RoutineState.h"

namespace paso {

void Routine::promise_type::unhandled_exception() {
    // An exception never leaves a routine: it is logged and the routine ends there.
    try {
        // Rethrowing recovers the exception's type. Returning normally lets the coroutine reach
        // its final suspend, so an awaiting parent resumes as it does after success.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<> awaiting) {
    (void)awaiting;
    RoutineState* state = RoutineState::Current();
    if (!state) {
        Log::Error("a routine was awaited outside the routine scheduler");
        return;
    }
    // The handle is lent, not released: this Routine still destroys the frame.
    state->PushChild(handle_);
}

}  // namespace paso
