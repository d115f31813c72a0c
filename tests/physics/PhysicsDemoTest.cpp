#include "platform/physics/PhysicsDemo.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace paso {
namespace {

// The demo scene brings its own world when the app has none, and everything that falls lands on
// the platform instead of dropping out of view.
TEST(PhysicsDemo, BoxesAndBallsSettleOnThePlatform) {
    Engine engine(Clock::Virtual(0.02));
    engine.RegisterScene("PhysicsDemo", BuildPhysicsDemo);
    ASSERT_TRUE(engine.LoadSceneNow("PhysicsDemo"));
    ASSERT_NE(engine.GetSystem<PhysicsWorld>(), nullptr);
    const auto bodies = engine.FindObjectsOfType<Rigidbody2D>();
    ASSERT_EQ(bodies.size(), 11u);
    engine.RunFrames(400);
    for (const Rigidbody2D* rb : bodies) {
        const float y = rb->transform().position().y;
        EXPECT_GT(y, -2.75f) << rb->gameObject().name() << " fell off";
        EXPECT_LT(y, 1.0f) << rb->gameObject().name() << " did not fall";
    }
    EXPECT_GT(engine.GetSystem<PhysicsWorld>()->TouchingContactCount(), 0);
}

}  // namespace
}  // namespace paso
