#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace paso {
namespace {

using Lines = std::vector<std::string>;

// A ball dropped onto a box: a solid box stops it and reports a collision, a trigger lets it through
// and reports the overlap; both sides hear of it, each enter is paired with one exit.
TEST(PhysicsContacts, SolidAndTriggerBoxesReportPairedCallbacksToBothSides) {
    struct Case {
        bool trigger;
        bool ballStops;
        Lines ballSees;
        Lines boxSees;
    } cases[] = {
        {false, true, {"CollisionEnter Box"}, {"CollisionEnter Ball"}},
        {true, false, {"TriggerEnter Box", "TriggerExit Box"}, {"TriggerEnter Ball", "TriggerExit Ball"}},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        GameObject& box = s.Box("Box", {0.0f, 0.0f}, {4.0f, 0.5f});
        box.GetComponent<BoxCollider2D>()->SetIsTrigger(c.trigger);
        auto& boxLog = box.AddComponent<ContactLog>();
        GameObject& ball = s.Ball("Ball", {0.0f, 1.0f});
        auto& ballLog = ball.AddComponent<ContactLog>();
        s.engine.RunFrames(100);

        const float y = ball.transform().position().y;
        EXPECT_EQ(y > 0.0f, c.ballStops) << "trigger=" << c.trigger << " y=" << y;
        EXPECT_EQ(ballLog.Changes(), c.ballSees) << "trigger=" << c.trigger;
        EXPECT_EQ(boxLog.Changes(), c.boxSees) << "trigger=" << c.trigger;
        if (c.trigger) {
            EXPECT_GT(ballLog.Count("TriggerStay Box"), 0);
        } else {
            EXPECT_GT(ballLog.Count("CollisionStay Box"), 0);
        }
    }
}

// The contact as each side sees it: normals point at the receiver, relative velocity is the other
// side's minus the receiver's, the point lies on the box's top face.
TEST(PhysicsContacts, CollisionDataIsSeenFromTheReceiver) {
    PhysicsScene s;
    GameObject& box = s.Box("Box", {0.0f, 0.0f}, {4.0f, 0.5f});
    auto& boxLog = box.AddComponent<ContactLog>();
    GameObject& ball = s.Ball("Ball", {0.0f, 2.0f});
    auto& ballLog = ball.AddComponent<ContactLog>();
    s.engine.RunFrames(60);
    ASSERT_EQ(ballLog.collisions.size(), 1u);
    ASSERT_EQ(boxLog.collisions.size(), 1u);
    const Collision2D& seenByBall = ballLog.collisions[0];
    const Collision2D& seenByBox = boxLog.collisions[0];
    EXPECT_EQ(&seenByBall.gameObject(), &box);
    EXPECT_EQ(seenByBall.rigidbody(), nullptr);
    EXPECT_EQ(&seenByBox.gameObject(), &ball);
    EXPECT_EQ(seenByBox.rigidbody(), ball.GetComponent<Rigidbody2D>());
    EXPECT_EQ(&seenByBall.otherCollider(), ball.GetComponent<Collider2D>());
    ASSERT_GE(seenByBall.contactCount(), 1);
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(seenByBox.GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.25f, 0.02f);
    // The ball falls at about 5 units/s when it lands: the ground moves up relative to it.
    EXPECT_GT(seenByBall.relativeVelocity().y, 3.0f);
    EXPECT_LT(seenByBox.relativeVelocity().y, -3.0f);
}

// A coin taken in its enter callback: destroyed there, it gets nothing more and the taker gets
// its exit once the coin is removed at the end of the frame.
TEST(PhysicsContacts, DestroyingTheOtherObjectInsideTheCallbackIsSafe) {
    PhysicsScene s;
    GameObject& coin = s.Box("Coin", {0.0f, 0.0f}, {0.5f, 0.5f});
    coin.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto& coinLog = coin.AddComponent<ContactLog>();
    GameObject& player = s.Ball("Player", {0.0f, 1.0f});
    auto& playerLog = player.AddComponent<ContactLog>();
    playerLog.react = [&](const std::string& kind, Collider2D& other) {
        if (kind == "TriggerEnter") s.engine.Destroy(other.gameObject());
    };
    coinLog.react = [&](const std::string& kind, Collider2D&) {
        EXPECT_NE(kind, "TriggerStay") << "a destroyed coin still hears of the player";
    };
    s.engine.RunFrames(60);
    EXPECT_EQ(playerLog.Changes(), (Lines{"TriggerEnter Coin", "TriggerExit Coin"}));
    EXPECT_EQ(playerLog.Count("TriggerStay Coin"), 0);
    EXPECT_EQ(s.engine.Find("Coin"), nullptr);
}

// A kill zone that destroys whatever lands on it, from its own collision callback, for several
// bodies landing in the same step.
TEST(PhysicsContacts, DestroyingTheReceiverAndManyAtOnceIsSafe) {
    PhysicsScene s;
    GameObject& zone = s.Box("Zone", {0.0f, 0.0f}, {10.0f, 0.5f});
    auto& zoneLog = zone.AddComponent<ContactLog>();
    zoneLog.react = [&](const std::string& kind, Collider2D& other) {
        if (kind == "CollisionEnter") s.engine.Destroy(other.gameObject());
    };
    for (int i = 0; i < 5; ++i) {
        GameObject& b = s.Ball("Ball" + std::to_string(i), {-4.0f + 2.0f * i, 1.0f});
        b.AddComponent<ContactLog>().react = [&s, &b](const std::string& kind, Collider2D&) {
            if (kind == "CollisionEnter") s.engine.Destroy(b);
        };
    }
    s.engine.RunFrames(60);
    EXPECT_EQ(s.engine.FindObjectsOfType<Rigidbody2D>().size(), 0u);
    EXPECT_EQ(zoneLog.Count("CollisionEnter Ball2"), 1);
    EXPECT_EQ(s.world.TouchingContactCount(), 0);
}

// Switching an object off mid-contact: the other side gets the exit, the switched-off object is out
// of the world (others pass through), and switched on again it rejoins where it was.
TEST(PhysicsContacts, SwitchingAnObjectOffMidContactEndsItAndOnAgainRestoresIt) {
    PhysicsScene s;
    GameObject& ground = s.Box("Ground", {0.0f, 0.0f}, {4.0f, 0.5f});
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& ball = s.Ball("Ball", {0.0f, 0.6f});
    s.engine.RunFrames(40);
    ASSERT_EQ(groundLog.Changes(), (Lines{"CollisionEnter Ball"}));

    ground.SetActive(false);
    s.engine.RunFrames(1);
    EXPECT_EQ(groundLog.Changes(), (Lines{"CollisionEnter Ball"})) << "the switched-off side hears nothing";
    EXPECT_EQ(s.world.OverlapPoint({0.0f, 0.0f}), nullptr);
    s.engine.RunFrames(30);
    EXPECT_LT(ball.transform().position().y, -1.0f) << "the ball falls through the missing ground";

    ground.SetActive(true);
    EXPECT_EQ(s.world.OverlapPoint({0.0f, 0.0f}), ground.GetComponent<Collider2D>());
    ball.SetActive(false);
    s.engine.RunFrames(1);
    ball.transform().SetPosition({0.0f, 0.6f});
    ball.SetActive(true);
    s.engine.RunFrames(40);
    EXPECT_EQ(groundLog.Changes(), (Lines{"CollisionEnter Ball", "CollisionEnter Ball"}));
    EXPECT_GT(ball.transform().position().y, 0.0f);

    ball.SetActive(false);
    s.engine.RunFrames(1);
    EXPECT_EQ(groundLog.Changes(),
              (Lines{"CollisionEnter Ball", "CollisionEnter Ball", "CollisionExit Ball"}));
}

// Removing colliders from inside a dispatch: pairs already reported still get their exit; a pair
// whose enter was not yet delivered gets neither, and nothing touches a removed collider.
TEST(PhysicsContacts, CollidersRemovedDuringTheDispatch) {
    PhysicsScene s;
    GameObject& zone = s.Box("Zone", {0.0f, 0.0f}, {6.0f, 1.0f});
    zone.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& a = s.Ball("A", {-2.0f, 1.0f});
    GameObject& b = s.Ball("B", {0.0f, 1.0f});
    GameObject& c = s.Ball("C", {2.0f, 1.0f});
    // The first to enter removes the others' colliders: one destroyed, one switched off.
    zoneLog.react = [&](const std::string& kind, Collider2D& other) {
        if (kind != "TriggerEnter" || &other.gameObject() != &a) return;
        s.engine.Destroy(*b.GetComponent<Collider2D>());
        c.GetComponent<Collider2D>()->SetEnabled(false);
    };
    s.engine.RunFrames(60);
    EXPECT_EQ(zoneLog.Count("TriggerEnter A"), 1);
    EXPECT_EQ(zoneLog.Count("TriggerExit A"), 1);
    EXPECT_EQ(zoneLog.Count("TriggerEnter C"), zoneLog.Count("TriggerExit C"));
    EXPECT_EQ(zoneLog.Count("TriggerEnter B"), zoneLog.Count("TriggerExit B"));
    EXPECT_EQ(zoneLog.Count("TriggerStay B") + zoneLog.Count("TriggerStay C"), 0);
    EXPECT_EQ(b.GetComponent<Collider2D>(), nullptr);
}

// Layers beyond Box2D's 16 category bits: the filter uses our 32-layer matrix.
TEST(PhysicsContacts, IgnoredLayerPairsPassThroughEachOther) {
    struct Case {
        int groundLayer;
        int ballLayer;
        bool ignore;
        bool stops;
    } cases[] = {{20, 25, true, false},
                 {20, 25, false, true},
                 {31, 31, true, false},
                 {3, 30, true, false},
                 {3, 30, false, true}};
    for (const Case& c : cases) {
        PhysicsScene s;
        s.world.layers().IgnoreLayerCollision(c.groundLayer, c.ballLayer, c.ignore);
        s.Box("Ground", {0.0f, 0.0f}, {4.0f, 0.5f}, c.groundLayer);
        GameObject& ball = s.Ball("Ball", {0.0f, 1.0f}, 0.25f, c.ballLayer);
        s.engine.RunFrames(60);
        EXPECT_EQ(ball.transform().position().y > 0.0f, c.stops) << c.groundLayer << "/" << c.ballLayer;
    }
    // A layer change at run time takes effect at the next step.
    PhysicsScene s;
    s.world.layers().IgnoreLayerCollision(20, 25);
    s.Box("Ground", {0.0f, 0.0f}, {4.0f, 0.5f}, 20);
    GameObject& ball = s.Ball("Ball", {0.0f, 1.0f}, 0.25f, 0);
    s.engine.RunFrames(40);
    ASSERT_GT(ball.transform().position().y, 0.0f);
    ball.SetLayer(25);
    s.engine.RunFrames(40);
    EXPECT_LT(ball.transform().position().y, 0.0f);
}

// A trigger on a child object hangs on the parent's body: it moves with it and both the child and
// the body's object hear of its contacts (a melee hit area under the avatar).
TEST(PhysicsContacts, ChildColliderRidesOnTheParentBodyAndReportsToBoth) {
    PhysicsScene s;
    GameObject& target = s.Box("Target", {3.0f, 0.0f}, {0.5f, 0.5f});
    GameObject& avatar = s.engine.CreateObject("Avatar");
    auto& body = avatar.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    auto& avatarLog = avatar.AddComponent<ContactLog>();
    GameObject& hitArea = s.engine.CreateObject("HitArea", &avatar.transform());
    hitArea.transform().SetLocalPosition({1.0f, 0.0f});
    hitArea.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& hitLog = hitArea.AddComponent<ContactLog>();
    EXPECT_EQ(hitArea.GetComponent<Collider2D>()->attachedRigidbody(), &body);

    body.SetVelocity({5.0f, 0.0f});
    s.engine.RunFrames(20);
    EXPECT_EQ(hitLog.Changes().front(), "TriggerEnter Target");
    EXPECT_EQ(avatarLog.Changes().front(), "TriggerEnter Target");
    const float x = avatar.transform().position().x;
    EXPECT_NEAR(x, 2.0f, 1e-3f);
    EXPECT_EQ(s.world.OverlapPoint({x + 1.0f, 0.0f}, LayerMask::Everything(), &target),
              hitArea.GetComponent<Collider2D>());
    EXPECT_EQ(s.world.OverlapPoint({x + 1.0f, 0.0f}, LayerMask::Everything(), &avatar),
              target.GetComponent<Collider2D>())
        << "excluding the avatar excludes the colliders on its body";
}

// Stays are only worked out for objects with a component that can hear them: one added while a
// contact goes on starts hearing it, and so does one replacing a removed listener.
TEST(PhysicsContacts, ListenersAddedMidContactHearTheStays) {
    PhysicsScene s;
    s.Box("Ground", {0.0f, 0.0f}, {4.0f, 0.5f});
    GameObject& ball = s.Ball("Ball", {0.0f, 0.6f});
    s.engine.RunFrames(30);
    auto& first = ball.AddComponent<ContactLog>();
    s.engine.RunFrames(3);
    EXPECT_GE(first.Count("CollisionStay Ground"), 2);
    s.engine.Destroy(first);
    s.engine.RunFrames(1);
    auto& second = ball.AddComponent<ContactLog>();
    s.engine.RunFrames(3);
    EXPECT_GE(second.Count("CollisionStay Ground"), 2);
}

// Only the callbacks a component's class overrides are called, whatever access the override has and
// wherever in the class's ancestry it sits; a class overriding none hears nothing and costs nothing.
class PublicEnter : public Component {
public:
    int heard = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++heard; }
};
class ProtectedEnter : public Component {
public:
    int heard = 0;

protected:
    void OnCollisionEnter2D(const Collision2D&) override { ++heard; }
};
class PrivateEnter final : public Component {
public:
    int heard = 0;

private:
    void OnCollisionEnter2D(const Collision2D&) override { ++heard; }
};
class InheritedEnter final : public ProtectedEnter {};
class StayOnly final : public Component {
public:
    int heard = 0;
    void OnCollisionStay2D(const Collision2D&) override { ++heard; }
};
class UpdateOnly final : public Component {
protected:
    void Update() override {}
};

static_assert(Component::ContactCallbacksOf<PublicEnter>() == Component::kCollisionEnter);
static_assert(Component::ContactCallbacksOf<ProtectedEnter>() == Component::kCollisionEnter);
static_assert(Component::ContactCallbacksOf<PrivateEnter>() == Component::kCollisionEnter);
static_assert(Component::ContactCallbacksOf<InheritedEnter>() == Component::kCollisionEnter);
static_assert(Component::ContactCallbacksOf<StayOnly>() == Component::kCollisionStay);
static_assert(Component::ContactCallbacksOf<UpdateOnly>() == 0);
static_assert(Component::ContactCallbacksOf<BoxCollider2D>() == 0);
static_assert(Component::ContactCallbacksOf<Rigidbody2D>() == 0);
static_assert(Component::ContactCallbacksOf<ContactLog>() == Component::kAllContactCallbacks);

template <class T>
int EntersHeard() {
    PhysicsScene s;
    s.Box("Ground", {0.0f, 0.0f}, {4.0f, 0.5f});
    GameObject& ball = s.Ball("Ball", {0.0f, 1.0f});
    auto& listener = ball.AddComponent<T>();
    ball.AddComponent<UpdateOnly>();
    s.engine.RunFrames(60);
    return listener.heard;
}

TEST(PhysicsContacts, OverriddenCallbacksAreCalledWhateverTheirAccess) {
    EXPECT_EQ(EntersHeard<PublicEnter>(), 1);
    EXPECT_EQ(EntersHeard<ProtectedEnter>(), 1);
    EXPECT_EQ(EntersHeard<PrivateEnter>(), 1);
    EXPECT_EQ(EntersHeard<InheritedEnter>(), 1);
    EXPECT_GT(EntersHeard<StayOnly>(), 10) << "a stay listener alone gets the stays";
}

// A trigger whose scale changes without changing its shape (a coin spinning by its width, its circle
// following the larger axis) keeps its contacts: what touches it hears one enter and stays, not an
// exit and a new enter at every step. A change that does reshape it still moves its contacts.
TEST(PhysicsContacts, ScaleChangesThatKeepTheShapeKeepTheContacts) {
    PhysicsScene s;
    GameObject& coin = s.engine.CreateObject("Coin");
    coin.transform().SetPosition({0.0f, 0.25f});
    auto& circle = coin.AddComponent<CircleCollider2D>();
    circle.SetRadius(0.5f);
    circle.SetIsTrigger(true);
    GameObject& ball = s.Ball("Ball", {0.0f, 0.3f});
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    for (int frame = 0; frame < 60; ++frame) {
        coin.transform().SetLocalScale({std::cos(static_cast<float>(frame) * 0.3f), 1.0f, 1.0f});
        s.engine.RunFrames(1);
    }
    EXPECT_EQ(ballLog.Changes(), Lines{"TriggerEnter Coin"});
    EXPECT_GT(ballLog.Count("TriggerStay Coin"), 50);

    coin.transform().SetLocalScale({0.1f, 0.1f, 1.0f});
    s.engine.RunFrames(2);
    EXPECT_EQ(ballLog.Changes(), (Lines{"TriggerEnter Coin", "TriggerExit Coin"}));
}

}  // namespace
}  // namespace paso
