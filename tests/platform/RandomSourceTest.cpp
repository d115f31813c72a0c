#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"
#include "platform/RandomSource.h"

namespace paso::test {
namespace {

std::vector<int> Draws(RandomSource& source, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(source.Range(1, 11));
    return out;
}

// A seeded source replays its draws whatever the shared source is asked for in between: a boss's
// attack choices must not shift because an avatar's hit effect drew a number.
TEST(RandomSource, ReplaysFromItsSeedAloneAndStaysInRange) {
    RandomSource first(42);
    const std::vector<int> expected = Draws(first, 200);
    RandomSource second(7);
    second.Seed(42);
    std::vector<int> interleaved;
    for (int i = 0; i < 200; ++i) {
        Random::Range(0, 100);
        interleaved.push_back(second.Range(1, 11));
    }
    EXPECT_EQ(interleaved, expected);
    bool sawLow = false, sawHigh = false;
    for (int r : expected) {
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 10);
        sawLow = sawLow || r == 1;
        sawHigh = sawHigh || r == 10;
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of the range come up";
    EXPECT_EQ(first.Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(RandomSource, SharedSeedReplaysTheSourcesMadeFromIt) {
    Random::InitState(99);
    RandomSource a = RandomSource::FromShared();
    Random::InitState(99);
    RandomSource b = RandomSource::FromShared();
    EXPECT_EQ(Draws(a, 50), Draws(b, 50));
}

}  // namespace
}  // namespace paso::test
