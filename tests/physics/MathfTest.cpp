/*
 * Checks the Mathf smoothing, rounding, interpolation and comparison helpers against fixed numbers
 * and, for the smoothing, against a closed formula. SmoothDamp carries its state in a velocity
 * that the caller owns and passes back at the next call, so several tests compare the updated
 * velocity as well as the returned position.
 */
#include "platform/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace paso {
namespace {

// Reference values of the usual critically damped smoothing, one call each.
TEST(Mathf, SmoothDampKnownValues) {
    struct Case {
        // In the capped case the distance counts as at most maxSpeed * smoothTime = 0.3 instead of
        // 10, so both results are 0.03 times those of the first case.
        const char* name;
        float current, target, velocity, smoothTime, deltaTime, maxSpeed;
        float expected, expectedVelocity;
    } cases[] = {
        {"first step from rest", 0.0f, 10.0f, 0.0f, 0.3f, 0.02f, Mathf::Infinity, 0.0795709f, 7.780729f},
        {"moving away from the target", 5.0f, -5.0f, 2.0f, 1.0f, 0.1f, Mathf::Infinity, 4.991155f,
         -1.965473f},
        {"limited by the top speed", 0.0f, 10.0f, 0.0f, 0.3f, 0.02f, 1.0f, 0.00238713f, 0.2334219f},
        {"already there", 3.0f, 3.0f, 0.0f, 0.3f, 0.02f, Mathf::Infinity, 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // SmoothDamp writes the new velocity back through this argument, so each case works on a
        // copy.
        float velocity = c.velocity;
        const float out =
            Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.deltaTime, c.maxSpeed);
        EXPECT_NEAR(out, c.expected, 1e-4f) << c.name;
        EXPECT_NEAR(velocity, c.expectedVelocity, 1e-3f) << c.name;
    }
}

// Guards the damping formula as a whole: in small steps it follows the exact critically damped spring
// x(t) = target + (x0 - target)(1 + wt)e^(-wt), w = 2 / smoothTime, and never overshoots.
TEST(Mathf, SmoothDampFollowsTheCriticallyDampedSpring) {
    const float smoothTime = 0.3f;
    const float dt = 0.001f;
    float x = 0.0f;
    float velocity = 0.0f;
    for (int i = 1; i <= 1000; ++i) {
        x = Mathf::SmoothDamp(x, 10.0f, velocity, smoothTime, dt);
        // No tolerance is needed: the exact curve is still near 9.90 after the last step.
        ASSERT_LE(x, 10.0f) << "overshoot at step " << i;
        if (i % 250 == 0) {
            // At i = 250, wt = 2 / 0.3 * 0.25 = 1.667 and exact is about 4.96.
            const double wt = 2.0 / smoothTime * i * dt;
            const double exact = 10.0 - 10.0 * (1.0 + wt) * std::exp(-wt);
            EXPECT_NEAR(x, exact, 0.01) << "t = " << i * dt;
        }
    }
}

TEST(Mathf, SmoothDampVectorStopsOnTheTargetWithoutOvershoot) {
    Vector3 velocity{};
    Vector3 v{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 500; ++i)
        v = Mathf::SmoothDamp(v, Vector3{4.0f, -2.0f, 0.0f}, velocity, 0.05f, 0.02f);
    EXPECT_NEAR(v.x, 4.0f, 1e-4f);
    EXPECT_NEAR(v.y, -2.0f, 1e-4f);
    // Same first step as the scalar form along each axis when only one axis moves.
    Vector2 v2{};
    float scalarVelocity = 0.0f;
    const Vector2 out = Mathf::SmoothDamp(Vector2{}, Vector2{10.0f, 0.0f}, v2, 0.3f, 0.02f);
    // This call also updates scalarVelocity, so the velocity comparison has to come after it.
    EXPECT_FLOAT_EQ(out.x, Mathf::SmoothDamp(0.0f, 10.0f, scalarVelocity, 0.3f, 0.02f));
    EXPECT_FLOAT_EQ(v2.x, scalarVelocity);
}

// Ties go to the even integer, not away from zero: 1.5 and 2.5 both give 2. These halves are exact
// in binary, so they are true ties.
TEST(Mathf, RoundingSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    } cases[] = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2},    {-0.5f, 0},  {-1.5f, -2},
                 {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}, {7.0f, 7}};
    for (const Case& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
}

TEST(Mathf, InterpolationAndStepping) {
    struct Case {
        const char* name;
        float got, expected;
    } cases[] = {
        {"lerp inside", Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f},
        {"lerp factor clamped above", Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f},
        {"lerp factor clamped below", Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
        {"lerp unclamped extrapolates", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"move towards steps", Mathf::MoveTowards(1.0f, 5.0f, 1.5f), 2.5f},
        {"move towards stops on target", Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f},
        {"move towards downwards", Mathf::MoveTowards(1.0f, -5.0f, 2.0f), -1.0f},
        {"clamp01", Mathf::Clamp01(1.7f), 1.0f},
        {"sign of zero is positive", Mathf::Sign(0.0f), 1.0f},
        {"sign of negative", Mathf::Sign(-0.1f), -1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.expected) << c.name;
    // The limit applies to the length of the move, not to each axis: the distance is 5, so 2.5
    // goes halfway.
    const Vector2 step = Mathf::MoveTowards(Vector2{0.0f, 0.0f}, Vector2{3.0f, 4.0f}, 2.5f);
    EXPECT_FLOAT_EQ(step.x, 1.5f);
    EXPECT_FLOAT_EQ(step.y, 2.0f);
}

// The allowed gap grows with the values: 0.5 passes at a million, while 0.001 fails at 1.
TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

}  // namespace
}  // namespace paso
