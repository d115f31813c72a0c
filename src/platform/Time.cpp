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
    // A tiny epsilon keeps 0.02 s frames from losing a step to rounding.
    while (accumulator_ + 1e-9 >= fixedDeltaTime_) {
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    return steps;
}

}  // namespace paso
