#pragma once

#include <cstdint>
#include <random>

namespace paso {

// A random source of its own, for a part of the game whose choices a test replays from a seed (a
// boss's attacks): draws elsewhere in the game do not shift its sequence. Main thread only.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed) : engine_(seed) {}
    // Seeded from the game's shared source, so a whole run still replays from that one's seed.
    static RandomSource FromShared();

    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A real number in [min, max].
    float Range(float min, float max);

private:
    std::mt19937 engine_;
};

}  // namespace paso
