#pragma once

#include <coroutine>
#include <utility>

namespace paso {

class RoutineState;

// A cooperative routine: a coroutine that runs on the main thread until it waits
// (co_await WaitSeconds(1.0f), NextFrame{}, another Routine, a web reply...) and is resumed
// by the engine when the wait is over. Routines are started by a component and die with it.
//
// Write routines as member functions or free functions taking values: a capturing lambda
// used as a coroutine leaves its captures dangling once the lambda object is gone.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over to the scheduler, which then owns it.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child: the awaiting routine resumes once the child ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace paso
