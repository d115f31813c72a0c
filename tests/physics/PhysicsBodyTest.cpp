/*
 * Runs small scenes through the engine and checks how a Rigidbody2D, its colliders and the
 * object's transform stay in step. A test sets up bodies and colliders, lets RunFrames advance the
 * physics, then reads the result from the body, the transform or a point query on the world. The
 * expected numbers count one physics step of 0.02 s per frame, so a different step length would
 * change them. Where a test loops over cases that run frames, it builds a new scene for each, so
 * no velocity or contact carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace paso {
namespace {

// A force acts during one step only (dv = F/m·dt), an impulse changes the velocity at once (dv = J/m).
TEST(PhysicsBody, ForceActsForOneStepAndImpulseAtOnce) {
    struct Case {
        ForceMode2D mode;
        // With mass 2 and a step of 0.02 s, the force gives 10 / 2 * 0.02 = 0.1 and the impulse
        // gives 10 / 2 = 5.
        float expectedAfterOneStep;
    } cases[] = {{ForceMode2D::Force, 10.0f / 2.0f * 0.02f}, {ForceMode2D::Impulse, 10.0f / 2.0f}};
    for (const Case& c : cases) {
        PhysicsScene s;
        GameObject& o = s.Ball("Body", {0.0f, 0.0f});
        auto& rb = *o.GetComponent<Rigidbody2D>();
        rb.SetGravityScale(0.0f);
        rb.SetMass(2.0f);
        rb.AddForce({10.0f, 0.0f}, c.mode);
        s.engine.RunFrames(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedAfterOneStep, 1e-5f) << static_cast<int>(c.mode);
        // Three more frames without another AddForce: a force that stayed on would bring the
        // velocity to 0.4.
        s.engine.RunFrames(3);
        EXPECT_NEAR(rb.velocity().x, c.expectedAfterOneStep, 1e-5f) << "the push does not go on";
    }
}

TEST(PhysicsBody, GravityIsScaledPerBody) {
    for (float scale : {0.0f, 1.0f, 2.5f, -1.0f, 10.0f}) {
        PhysicsScene s;
        GameObject& o = s.Ball("Body", {0.0f, 0.0f});
        auto& rb = *o.GetComponent<Rigidbody2D>();
        rb.SetGravityScale(scale);
        s.engine.RunFrames(10);
        // Ten steps make 0.2 s, so a scale of 2.5 gives -9.81 * 2.5 * 0.2 = -4.905. A negative
        // scale makes the ball rise.
        EXPECT_NEAR(rb.velocity().y, -9.81f * scale * 0.2f, 1e-4f) << scale;
        EXPECT_NEAR(o.transform().position().y, rb.position().y, 1e-6f) << "the transform follows the body";
    }
}

TEST(PhysicsBody, TimeScaleZeroHoldsEverythingStill) {
    PhysicsScene s;
    GameObject& o = s.Ball("Body", {0.0f, 5.0f});
    // The ball is already falling when time stops, so a step that still ran would show as a change
    // in y.
    s.engine.RunFrames(5);
    const float y = o.transform().position().y;
    s.engine.time().SetTimeScale(0.0f);
    s.engine.RunFrames(20);
    EXPECT_EQ(o.transform().position().y, y);
    s.engine.time().SetTimeScale(1.0f);
    s.engine.RunFrames(1);
    EXPECT_LT(o.transform().position().y, y);
}

// Moving the transform from code places the body there and keeps its velocity.
TEST(PhysicsBody, MovingTheTransformTeleportsTheBody) {
    PhysicsScene s;
    GameObject& o = s.Ball("Body", {0.0f, 0.0f});
    auto& rb = *o.GetComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    rb.SetVelocity({1.0f, 0.0f});
    s.engine.RunFrames(1);
    o.transform().SetPosition({10.0f, 3.0f, 2.0f});
    s.engine.RunFrames(1);
    // The body starts from the new place and makes one step at 1 unit/s, hence 10 + 0.02. The 0.02
    // covered before the move is gone.
    EXPECT_NEAR(rb.position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb.position().y, 3.0f, 1e-5f);
    EXPECT_EQ(o.transform().position().z, 2.0f) << "depth is the transform's own";
}

TEST(PhysicsBody, BodyTypes) {
    struct Case {
        // The velocity is updated before the position, so step n falls n * g * dt * dt and ten
        // steps add up to 1 + 2 + ... + 10 = 55 such units, about -0.2158. The continuous formula
        // g * t * t / 2 would give -0.1962, outside the tolerance. A kinematic body follows its
        // velocity but not gravity; a static one follows neither.
        RigidbodyType2D type;
        Vector2 expectedPosition;
    } cases[] = {
        {RigidbodyType2D::Dynamic, {0.2f, -9.81f * (0.02f * 0.02f) * (10 * 11 / 2)}},
        {RigidbodyType2D::Kinematic, {0.2f, 0.0f}},
        {RigidbodyType2D::Static, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        GameObject& o = s.Ball("Body", {0.0f, 0.0f});
        auto& rb = *o.GetComponent<Rigidbody2D>();
        rb.SetBodyType(c.type);
        rb.SetVelocity({1.0f, 0.0f});
        s.engine.RunFrames(10);
        EXPECT_NEAR(o.transform().position().x, c.expectedPosition.x, 1e-4f) << static_cast<int>(c.type);
        EXPECT_NEAR(o.transform().position().y, c.expectedPosition.y, 1e-4f) << static_cast<int>(c.type);
    }
}

TEST(PhysicsBody, MassIsSetOrTakenFromTheColliders) {
    PhysicsScene s;
    GameObject& o = s.engine.CreateObject("Body");
    auto& rb = o.AddComponent<Rigidbody2D>();
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({2.0f, 1.0f});
    EXPECT_FLOAT_EQ(rb.mass(), 1.0f) << "the set mass by default";
    rb.SetMass(3.0f);
    EXPECT_FLOAT_EQ(rb.mass(), 3.0f);
    rb.SetUseAutoMass(true);
    box.SetDensity(2.0f);
    // Auto mass is area times density, 2 * 1 * 2 = 4, and takes the place of the 3 set before.
    EXPECT_NEAR(rb.mass(), 4.0f, 1e-4f);
}

// Bodies that come to rest fall asleep; the step in which they do still moved them, and their
// objects must end where the bodies are, or a pile settles a hair away from where physics put it.
TEST(PhysicsBody, ObjectsEndWhereTheirBodiesFellAsleep) {
    PhysicsScene s;
    s.Box("Ground", {0.0f, 0.0f}, {20.0f, 0.5f});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = s.engine.CreateObject("Box" + std::to_string(i));
        // Different heights and angles make the boxes land and settle at different times, and the
        // 2 unit spacing keeps them apart at the start.
        o.transform().SetPosition(
            {-5.0f + 2.0f * static_cast<float>(i), 1.0f + 0.3f * static_cast<float>(i)});
        o.transform().SetRotation(7.0f * static_cast<float>(i));
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
        boxes.push_back(&o);
    }
    s.engine.RunFrames(400);
    for (const GameObject* o : boxes) {
        const Vector2 body = o->GetComponent<Rigidbody2D>()->position();
        // Exact equality is intended: a last move that was not copied to the transform can be too
        // small for a tolerance to catch.
        EXPECT_EQ(o->transform().position().x, body.x) << o->name();
        EXPECT_EQ(o->transform().position().y, body.y) << o->name();
    }
}

// A box dropped on a corner tips over, unless its rotation is frozen.
TEST(PhysicsBody, FreezeRotationKeepsTheBodyUpright) {
    for (bool freeze : {false, true}) {
        PhysicsScene s;
        s.Box("Ground", {0.0f, 0.0f}, {10.0f, 0.5f});
        GameObject& o = s.engine.CreateObject("Box");
        o.transform().SetPosition({0.0f, 2.0f});
        o.transform().SetRotation(30.0f);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetFreezeRotation(freeze);
        o.AddComponent<BoxCollider2D>();
        s.engine.RunFrames(150);
        const float turned = o.transform().rotation() - 30.0f;
        if (freeze) {
            EXPECT_NEAR(turned, 0.0f, 1e-3f);
        } else {
            // To lie flat from 30 degrees the box turns 30 back or 60 further, so either way it
            // passes 10.
            EXPECT_GT(std::abs(turned), 10.0f);
        }
    }
}

// Scale changes reshape the collider at the next step, a flip included.
TEST(PhysicsBody, ScaleChangesReshapeColliders) {
    PhysicsScene s;
    GameObject& o = s.Box("Wall", {0.0f, 0.0f}, {1.0f, 1.0f});
    o.GetComponent<BoxCollider2D>()->SetOffset({1.0f, 0.0f});
    // The offset counts at once, with no frame run: the box now spans x from 0.5 to 1.5. The scale
    // changes below need a step. They stretch the offset too, so a scale of 2 gives 1 to 3, and -2
    // mirrors that to -3 to -1.
    EXPECT_NE(s.world.OverlapPoint({1.4f, 0.0f}), nullptr);
    EXPECT_EQ(s.world.OverlapPoint({2.5f, 0.0f}), nullptr);
    o.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    s.engine.RunFrames(1);
    EXPECT_NE(s.world.OverlapPoint({2.5f, 0.0f}), nullptr);
    o.transform().SetLocalScale({-2.0f, 1.0f, 1.0f});
    s.engine.RunFrames(1);
    EXPECT_EQ(s.world.OverlapPoint({2.5f, 0.0f}), nullptr);
    EXPECT_NE(s.world.OverlapPoint({-2.5f, 0.0f}), nullptr);
}

// Capsules and outlines (convex or not) take the space they describe and nothing more.
TEST(PhysicsBody, CapsuleAndPolygonShapes) {
    PhysicsScene s;
    GameObject& capsule = s.engine.CreateObject("Capsule");
    auto& cap = capsule.AddComponent<CapsuleCollider2D>();
    cap.SetSize({1.0f, 3.0f});
    GameObject& el = s.engine.CreateObject("L");
    el.transform().SetPosition({10.0f, 0.0f});
    // An L: concave, so it is cut into pieces.
    el.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    // The capsule has radius 0.5 and its upper cap is centred at (0, 1). The point (0.45, 1.45) is
    // 0.64 from there, so it misses although it lies within the 1 by 3 bounds. For the L, (12, 2)
    // lies in the notch, inside the bounding square but outside the outline.
    struct Case {
        Vector2 point;
        const GameObject* expected;
    } cases[] = {
        {{0.0f, 1.4f}, &capsule}, {{0.45f, 0.0f}, &capsule}, {{0.45f, 1.45f}, nullptr},
        {{0.0f, 1.6f}, nullptr},  {{10.5f, 2.5f}, &el},      {{12.5f, 0.5f}, &el},
        {{12.0f, 2.0f}, nullptr}, {{10.5f, 0.5f}, &el},
    };
    for (const Case& c : cases) {
        Collider2D* hit = s.world.OverlapPoint(c.point);
        EXPECT_EQ(hit ? &hit->gameObject() : nullptr, c.expected) << c.point.x << "," << c.point.y;
    }
    // Direction and size change together, which lays the same capsule on its side, so the two
    // points swap their results.
    cap.SetDirection(CapsuleDirection2D::Horizontal);
    cap.SetSize({3.0f, 1.0f});
    EXPECT_NE(s.world.OverlapPoint({1.4f, 0.0f}), nullptr);
    EXPECT_EQ(s.world.OverlapPoint({0.0f, 1.4f}), nullptr);
}

// A collider added before its object's body, or a body switched off under it, ends up in the
// right place: on the body while it exists, as scenery otherwise.
TEST(PhysicsBody, CollidersFollowTheirBodyComingAndGoing) {
    PhysicsScene s;
    GameObject& o = s.engine.CreateObject("Thing");
    auto& box = o.AddComponent<BoxCollider2D>();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    auto& rb = o.AddComponent<Rigidbody2D>();
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    s.engine.RunFrames(10);
    EXPECT_LT(o.transform().position().y, 0.0f);
    rb.SetEnabled(false);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    // Without an active body the collider stays in the world and no longer falls, which the
    // unchanged y below confirms.
    EXPECT_TRUE(box.IsInWorld());
    const float y = o.transform().position().y;
    s.engine.RunFrames(5);
    EXPECT_EQ(o.transform().position().y, y);
    rb.SetEnabled(true);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    // No frame has run since the body was switched on, so this velocity cannot come from new
    // gravity.
    EXPECT_LT(rb.velocity().y, 0.0f) << "the body comes back with the velocity it left with";
}

}  // namespace
}  // namespace paso
