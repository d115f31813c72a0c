#pragma once

#include <cstdint>

namespace paso {

// Names a started routine so that it can be stopped; stopping a finished one does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace paso
