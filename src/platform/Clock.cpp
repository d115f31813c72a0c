/*
 * Supplies frame durations in two ways: measured on the steady clock, which changes of the system
 * time do not disturb, or as a fixed step that makes runs repeatable.
 */
#include "platform/Clock.h"

#include <chrono>

namespace paso {

namespace {

class RealClock final : public Clock {
public:
    double NextFrameSeconds() override {
        const auto now = std::chrono::steady_clock::now();
        // There is no earlier reading to measure from yet, so the first frame gets the nominal
        // 1/60 s.
        if (!started_) {
            started_ = true;
            last_ = now;
            return 1.0 / 60.0;
        }
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return seconds;
    }
    void Restart() override {
        // Before the first frame there is nothing to reset, and that frame keeps its nominal
        // length.
        if (started_) last_ = std::chrono::steady_clock::now();
    }
    bool IsVirtual() const override { return false; }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double frame) : frame_(frame) {}
    double NextFrameSeconds() override { return frame_; }
    bool IsVirtual() const override { return true; }

private:
    double frame_;
};

}  // namespace

std::unique_ptr<Clock> Clock::Real() { return std::make_unique<RealClock>(); }

std::unique_ptr<Clock> Clock::Virtual(double frameSeconds) {
    return std::make_unique<VirtualClock>(frameSeconds);
}

}  // namespace paso
