#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace paso {

// What makes a DelayedCallThread's calls fall due.
enum class DelayedCallClock {
    // The steady clock: a call runs once its delay has passed in real time.
    Steady,
    // A clock that only Advance moves, for tests that step a band's time with their frames.
    Manual,
};

// A thread of its own that runs calls once their delay has passed, in due order (calls due at the
// same moment in the order they were asked for). Calls run without the queue's lock held, so they may
// queue further calls. The destructor drops what is still waiting and joins.
class DelayedCallThread {
public:
    explicit DelayedCallThread(DelayedCallClock clock = DelayedCallClock::Steady);
    ~DelayedCallThread();
    DelayedCallThread(const DelayedCallThread&) = delete;
    DelayedCallThread& operator=(const DelayedCallThread&) = delete;

    // `group` lets a later Cancel drop the calls of one kind (0: not cancellable as a group).
    void After(std::chrono::milliseconds delay, std::function<void()> call, int group = 0);
    void Cancel(int group);
    // True when nothing waits and nothing runs.
    bool Idle() const;
    // With the manual clock: moves it on by `by`, and returns once the thread has run every call that
    // is then due (calls they queue included, when those are due too). Ignored with the steady clock.
    void Advance(std::chrono::milliseconds by);

private:
    using Due = std::pair<std::chrono::steady_clock::time_point, std::uint64_t>;
    struct Pending {
        int group;
        std::function<void()> call;
    };

    void Run();
    std::chrono::steady_clock::time_point Now() const;
    bool NothingDue() const;

    const DelayedCallClock clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Manual clock: signalled whenever a call ends, for Advance.
    std::condition_variable ran_;
    std::chrono::steady_clock::time_point manualNow_{};
    std::map<Due, Pending> pending_;
    std::uint64_t nextSequence_ = 0;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: started once the queue exists
};

}  // namespace paso
