/*
 * Draws every number from one generator with a fixed starting seed, so the sequence repeats from
 * run to run unless InitState changes it.
 */
#include "platform/Random.h"

#include <random>

namespace paso {

namespace {

std::mt19937& Source() {
    static std::mt19937 source(20240611u);
    return source;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Source().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    // Ranges holding at most one integer return early and draw nothing.
    if (maxExclusive <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Source());
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(Source());
}

}  // namespace paso
