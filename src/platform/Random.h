#pragma once

#include <cstdint>

namespace paso {

// The game's one source of randomness, seedable so that a test or a bug report can replay a run
// (which hit effect shows, how fast each coin spins). Main thread only.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A real number in [min, max].
    static float Range(float min, float max);
};

}  // namespace paso
