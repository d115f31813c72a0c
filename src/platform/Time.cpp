#include "platform/Time.h"

#include <algorithm>

namespace paso {

int Time::BeginFrame(double unscaledSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = std::clamp(unscaledSeconds, 0.0, kMaximumDeltaTime);
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    int steps = 0;
    // A tolerance of a thousandth of a step keeps frames that are a whole number of steps long (even when
    // given as a float, like 0.02f) from losing a step to rounding.
    const double tolerance = fixedDeltaTime_ * 1e-3;
    while (accumulator_ + tolerance >= fixedDeltaTime_) {
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    return steps;
}

}  // namespace paso
