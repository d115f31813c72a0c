#pragma once

#include <cstdint>

namespace paso {

// The engine's clock as gameplay sees it: scaled frame time, unscaled time and the fixed physics step.
// Times are kept in double so that long sessions do not lose precision; accessors give floats.
class Time {
public:
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : fixedDeltaTime_; }
    float timeScale() const { return static_cast<float>(timeScale_); }
    // 0 stops scaled time, scaled waits and the physics step; unscaled time goes on.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    std::uint64_t frameCount() const { return frameCount_; }
    // True while the engine runs physics steps (FixedUpdate and physics callbacks).
    bool inFixedStep() const { return inFixedStep_; }

    // Longest frame the game is allowed to see, so a stall does not teleport objects.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

private:
    friend class Engine;
    // Starts a frame from the real seconds that passed; returns the number of physics steps due.
    int BeginFrame(double unscaledSeconds);

    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedDeltaTime_ = 0.02;
    double timeScale_ = 1.0;
    double accumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace paso
