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

// A thread of its own that runs calls once their delay has passed, in due order (calls due at the
// same moment in the order they were asked for). Calls run without the queue's lock held, so they may
// queue further calls. The destructor drops what is still waiting and joins.
class DelayedCallThread {
public:
    DelayedCallThread();
    ~DelayedCallThread();
    DelayedCallThread(const DelayedCallThread&) = delete;
    DelayedCallThread& operator=(const DelayedCallThread&) = delete;

    // `group` lets a later Cancel drop the calls of one kind (0: not cancellable as a group).
    void After(std::chrono::milliseconds delay, std::function<void()> call, int group = 0);
    void Cancel(int group);
    // True when nothing waits and nothing runs.
    bool Idle() const;

private:
    using Due = std::pair<std::chrono::steady_clock::time_point, std::uint64_t>;
    struct Pending {
        int group;
        std::function<void()> call;
    };

    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Due, Pending> pending_;
    std::uint64_t nextSequence_ = 0;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: started once the queue exists
};

}  // namespace paso
