/*
 * Keeps delayed calls in a map sorted by due time and runs them one after another on a worker
 * thread. After and Cancel change the map under the mutex; Run takes the earliest entry, waits
 * until it is due, then calls it with the mutex released. With the manual clock, Advance moves the
 * time and waits on ran_ until Run has caught up.
 */
#include "platform/android/DelayedCallThread.h"

namespace paso {

DelayedCallThread::DelayedCallThread(DelayedCallClock clock) : clock_(clock), thread_([this] { Run(); }) {}

DelayedCallThread::~DelayedCallThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

std::chrono::steady_clock::time_point DelayedCallThread::Now() const {
    return clock_ == DelayedCallClock::Manual ? manualNow_ : std::chrono::steady_clock::now();
}

void DelayedCallThread::After(std::chrono::milliseconds delay, std::function<void()> call, int group) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        const auto due = Now() + (delay.count() < 0 ? std::chrono::milliseconds(0) : delay);
        // The sequence number keeps keys unique: calls 4 and 5 due at the same moment both stay in
        // the map, and 4 runs first.
        pending_.emplace(Due{due, nextSequence_++}, Pending{group, std::move(call)});
    }
    wake_.notify_all();
}

void DelayedCallThread::Cancel(int group) {
    std::lock_guard lock(mutex_);
    // Reaches only waiting entries: Run erases an entry before calling it, so a call already under
    // way still finishes.
    std::erase_if(pending_, [group](const auto& entry) { return entry.second.group == group; });
}

bool DelayedCallThread::Idle() const {
    std::lock_guard lock(mutex_);
    return pending_.empty() && !running_;
}

bool DelayedCallThread::NothingDue() const {
    return !running_ && (pending_.empty() || pending_.begin()->first.first > manualNow_);
}

void DelayedCallThread::Advance(std::chrono::milliseconds by) {
    if (clock_ != DelayedCallClock::Manual) return;
    std::unique_lock lock(mutex_);
    manualNow_ += by;
    wake_.notify_all();
    ran_.wait(lock, [this] { return stop_ || NothingDue(); });
}

void DelayedCallThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto first = pending_.begin();
        // A copy: the entry may be cancelled (and freed) while this thread waits for it.
        const auto due = first->first.first;
        if (due > Now()) {
            // The manual clock moves only in Advance, which wakes this thread.
            if (clock_ == DelayedCallClock::Manual) {
                wake_.wait(lock);
            } else {
                wake_.wait_until(lock, due);
            }
            // Look again from the start: an earlier call may have been queued meanwhile, or this
            // one cancelled.
            continue;
        }
        std::function<void()> call = std::move(first->second.call);
        pending_.erase(first);
        // Set before unlocking, because the call has left the map and Idle or NothingDue would
        // otherwise take the queue for finished.
        running_ = true;
        lock.unlock();
        call();
        // The call's captures (callback objects among them) go on this thread, before the lock.
        call = nullptr;
        lock.lock();
        running_ = false;
        ran_.notify_all();
    }
}

}  // namespace paso
