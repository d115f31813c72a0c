#pragma once

#include <chrono>

namespace paso {

// A point in time held by a record. The JSON records never write or read it: dates travel as
// explicit strings where the backend wants them.
struct DateTime {
    using PasoJsonSkip = void;  // marks the type as skipped by JSON records

    std::chrono::system_clock::time_point value{};

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace paso
