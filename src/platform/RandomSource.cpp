/*
 * Draws from a generator held by each instance, so instances do not disturb each other.
 */
#include "platform/RandomSource.h"

#include <limits>

#include "platform/Random.h"

namespace paso {

RandomSource RandomSource::FromShared() {
    // Takes a draw from the shared source, so creating an instance shifts what that source gives
    // next.
    return RandomSource(static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max())));
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

float RandomSource::Range(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
}

}  // namespace paso
