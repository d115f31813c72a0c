#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/DelayedCallThread.h"

namespace {

using std::chrono::milliseconds;

// What the calls did, in order, and on which thread.
struct Trace {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;

    void Add(const std::string& name) {
        std::lock_guard lock(mutex);
        calls.push_back(name);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
};

// The manual clock is what the band tests step: a call must run on the thread exactly when the clock
// passes its due time, never before and never left for later.
TEST(DelayedCallThread, TheManualClockRunsCallsOnlyWhenAdvancedPastTheirTime) {
    paso::DelayedCallThread thread(paso::DelayedCallClock::Manual);
    Trace trace;
    thread.After(milliseconds(30), [&] { trace.Add("b at 30"); });
    thread.After(milliseconds(10), [&] { trace.Add("a at 10"); });
    thread.After(milliseconds(30), [&] { trace.Add("c at 30, asked after b"); });
    thread.After(
        milliseconds(20), [&] { trace.Add("cancelled"); }, 7);
    thread.Cancel(7);
    // A call that queues another due at once: both run within the same step.
    thread.After(milliseconds(50), [&] {
        trace.Add("d at 50");
        thread.After(milliseconds(0), [&] { trace.Add("e queued by d"); });
        thread.After(milliseconds(100), [&] { trace.Add("f at 150"); });
    });

    const struct {
        int advanceMs;
        std::vector<std::string> seen;
    } steps[] = {
        {9, {}},
        {1, {"a at 10"}},
        {19, {"a at 10"}},
        {1, {"a at 10", "b at 30", "c at 30, asked after b"}},
        {25, {"a at 10", "b at 30", "c at 30, asked after b", "d at 50", "e queued by d"}},
        {99, {"a at 10", "b at 30", "c at 30, asked after b", "d at 50", "e queued by d"}},
        {1, {"a at 10", "b at 30", "c at 30, asked after b", "d at 50", "e queued by d", "f at 150"}},
    };
    int now = 0;
    for (const auto& step : steps) {
        thread.Advance(milliseconds(step.advanceMs));
        now += step.advanceMs;
        EXPECT_EQ(trace.Calls(), step.seen) << "at " << now << " ms";
    }
    EXPECT_TRUE(thread.Idle());
    for (const auto id : trace.threads)
        EXPECT_NE(id, std::this_thread::get_id()) << "calls run on the thread";
}

// Real time never moves the manual clock: a test that waits gets nothing it did not step.
TEST(DelayedCallThread, TheManualClockIgnoresRealTime) {
    paso::DelayedCallThread thread(paso::DelayedCallClock::Manual);
    std::atomic<bool> ran{false};
    thread.After(milliseconds(1), [&] { ran = true; });
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(thread.Idle());
    thread.Advance(milliseconds(1));
    EXPECT_TRUE(ran);
}

}  // namespace
