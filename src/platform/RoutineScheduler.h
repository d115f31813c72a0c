#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Routine.h"
#include "platform/RoutineHandle.h"

namespace paso {

class Component;
class RoutineState;
class Time;

// Owns every running routine and resumes them at the engine's routine pass and after physics steps.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();

    const Time& time() const { return time_; }
    std::uint64_t fixedStepCount() const { return fixedSteps_; }

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(Component* owner, RoutineHandle handle);
    void StopAll(Component* owner);

    void ResumeFramePass();
    void ResumeFixedPass();
    std::size_t Count() const { return routines_.size(); }

private:
    void Compact();
    void Forget(RoutineState& state);

    const Time& time_;
    std::uint64_t nextId_ = 1;
    std::uint64_t fixedSteps_ = 0;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    bool dirty_ = false;
};

}  // namespace paso
