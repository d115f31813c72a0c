#include <gtest/gtest.h>

#include <string>

#include "PhysicsScene.h"

namespace paso {
namespace {

// A floating platform holds up what lands on it and lets through what comes from below or the side.
TEST(PhysicsOneWay, LandsFromAbovePassesFromBelowAndTheSide) {
    struct Case {
        std::string name;
        Vector2 start;
        Vector2 velocity;
        bool oneWay;
        // Where the ball ends after 2.4 s: resting on the platform's top (y about 0.75).
        bool onTop;
    };
    const Case cases[] = {
        {"falling onto it", {0.0f, 3.0f}, {0.0f, 0.0f}, true, true},
        {"jumping up through it", {0.0f, -1.5f}, {0.0f, 9.0f}, true, true},
        {"a solid platform stops the jump", {0.0f, -1.5f}, {0.0f, 9.0f}, false, false},
        {"moving in from the side", {-3.0f, 0.2f}, {8.0f, 0.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.world.SetGravity({0.0f, -10.0f});
        s.Box("Floor", {0.0f, -3.5f}, {40.0f, 1.0f});
        GameObject& platform = s.Box("Platform", {0.0f, 0.25f}, {4.0f, 0.5f});
        platform.GetComponent<Collider2D>()->SetOneWay(c.oneWay);
        GameObject& ball = s.Ball("Ball", c.start, 0.25f);
        ball.GetComponent<Rigidbody2D>()->SetVelocity(c.velocity);
        if (c.name == "moving in from the side") ball.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
        s.engine.RunFrames(120);
        const Vector3 p = ball.transform().position();
        EXPECT_EQ(std::abs(p.y - 0.75f) < 0.05f && std::abs(p.x) < 2.0f, c.onTop)
            << "at " << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace paso
