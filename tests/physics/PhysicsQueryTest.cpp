/*
 * Checks the physics world's overlap, ray, circle cast and pick queries against small scenes whose
 * results can be worked out by hand. Most of the checks use QueryScene, which lays out one level
 * strip on named layers; the picking test builds three overlapping boxes instead. Queries are
 * asked of the world directly, in several tests before a single frame has run, so they must
 * already see objects that were just created, switched off or marked for destruction. Hits are
 * turned into object names, so a failure reads as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsScene.h"

namespace paso {
namespace {

// These differ from layer 0, which Box and Ball use by default, so the coin, left on 0, falls
// outside each mask built from the names.
constexpr int kGround = 8;
constexpr int kPlayer = 9;
constexpr int kEnemy = 20;

// A level strip: ground, a wall, the avatar, an enemy, a coin trigger, a switched-off crate and a
// crate being destroyed (both in the ray's path).
struct QueryScene : PhysicsScene {
    // The ground's top lies at y = 0 and the wall's left face at x = 9.5; the distances expected
    // below follow from these. The two balls are made kinematic so that gravity does not move them
    // in tests that run a frame.
    QueryScene() {
        world.layers().SetLayerName(kGround, "Ground");
        world.layers().SetLayerName(kPlayer, "Player");
        world.layers().SetLayerName(kEnemy, "Enemy");
        Box("Ground", {0.0f, -0.5f}, {40.0f, 1.0f}, kGround);
        Box("Wall", {10.0f, 2.0f}, {1.0f, 4.0f}, kGround);
        player = &Ball("Player", {0.0f, 0.5f}, 0.5f, kPlayer);
        player->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        enemy = &Ball("Enemy", {-5.0f, 0.5f}, 0.5f, kEnemy);
        enemy->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        Box("Coin", {5.0f, 0.5f}, {0.5f, 0.5f}).GetComponent<Collider2D>()->SetIsTrigger(true);
        Box("Hidden", {3.0f, 0.5f}, {0.5f, 0.5f}, kGround).SetActive(false);
        // Destroy only marks the crate, which goes at the end of a frame. Tests that query before
        // running one therefore check that a marked object is already skipped.
        engine.Destroy(Box("Dying", {-3.0f, 0.5f}, {0.5f, 0.5f}, kGround));
    }
    // Both point at objects owned by the engine, so they are valid only while this scene lives.
    GameObject* player;
    GameObject* enemy;
};

// A miss becomes "none", so hits and misses can share one expected column.
std::string NameOf(const Collider2D* c) { return c ? c->gameObject().name() : "none"; }

TEST(PhysicsQueries, MasksExclusionsAndSwitchedOffColliders) {
    QueryScene s;
    const PhysicsLayers& layers = s.world.layers();
    const LayerMask all = LayerMask::Everything();
    const LayerMask ground = layers.GetMask({"Ground"});
    const LayerMask player = layers.GetMask({"Player"});
    // The dying crate at x = -3 is on Ground, so this mask accepts its layer. A leftward ray
    // reaches the enemy at x = -4.5 only because the crate is marked for destruction.
    const LayerMask solid = layers.GetMask({"Ground", "Enemy"});
    // Passed as the object to ignore. Without it, a ray or probe that starts in the player's ball
    // would report the player itself.
    const GameObject* me = s.player;
    // The queries run while the table is being built, before the first comparison, so no row may
    // change the world. Counts are stored as text beside names. Worked rows: the box at x = -4.2,
    // 1 wide, reaches -4.7 and passes the enemy's edge at -4.5, while the one at -3.7 stops at
    // -4.2. The shoulder box's nearest corner (-4.6, 0.9) is about 0.57 from the enemy's centre,
    // beyond its radius of 0.5.
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    } cases[] = {
        {"ground probe finds the ground", NameOf(s.world.OverlapCircle({0.0f, 0.0f}, 0.2f, ground)),
         "Ground"},
        {"ground probe in the air", NameOf(s.world.OverlapCircle({0.0f, 3.0f}, 0.2f, ground)), "none"},
        {"probe at own body finds self", NameOf(s.world.OverlapCircle({0.0f, 0.5f}, 0.2f, player)), "Player"},
        {"probe excluding self", NameOf(s.world.OverlapCircle({0.0f, 0.5f}, 0.2f, player, me)), "none"},
        {"mask without the layer", NameOf(s.world.OverlapCircle({10.0f, 2.0f}, 0.2f, player)), "none"},
        {"switched-off crate is not found", NameOf(s.world.OverlapPoint({3.0f, 0.5f}, ground)), "none"},
        {"crate being destroyed is not found", NameOf(s.world.OverlapPoint({-3.0f, 0.5f}, ground)), "none"},
        {"trigger found with all layers", NameOf(s.world.OverlapPoint({5.0f, 0.5f}, all)), "Coin"},
        {"ray right to the wall", NameOf(s.world.Raycast({0.0f, 1.5f}, {1, 0}, 20.0f, ground).collider),
         "Wall"},
        {"ray too short", NameOf(s.world.Raycast({0.0f, 1.5f}, {1, 0}, 5.0f, ground).collider), "none"},
        {"ray left to the enemy past the dying crate",
         NameOf(s.world.Raycast({0.0f, 0.5f}, {-1, 0}, 20.0f, solid, me).collider), "Enemy"},
        {"ray left, player mask, self excluded",
         NameOf(s.world.Raycast({0.0f, 0.5f}, {-1, 0}, 20.0f, player, me).collider), "none"},
        {"ray starting inside self", NameOf(s.world.Raycast({0.0f, 0.5f}, {-1, 0}, 20.0f, player).collider),
         "Player"},
        {"ray right meets the coin trigger",
         NameOf(s.world.Raycast({0.0f, 0.5f}, {1, 0}, 20.0f, all, me).collider), "Coin"},
        {"circle cast of length 0 around the enemy",
         NameOf(s.world.CircleCast({-3.0f, 0.5f}, 3.0f, {-1, 0}, 0.0f, layers.GetMask({"Enemy"})).collider),
         "Enemy"},
        {"circle cast of length 0 out of reach",
         NameOf(s.world.CircleCast({3.0f, 0.5f}, 3.0f, {-1, 0}, 0.0f, layers.GetMask({"Enemy"})).collider),
         "none"},
        {"circle cast sweeping to the wall",
         NameOf(s.world.CircleCast({0.0f, 2.0f}, 0.5f, {1, 0}, 20.0f, ground).collider), "Wall"},
        {"all overlaps around the avatar",
         std::to_string(s.world.OverlapCircleAll({0.0f, 0.3f}, 0.6f, all).size()), "2"},
        {"all overlaps, self excluded",
         std::to_string(s.world.OverlapCircleAll({0.0f, 0.3f}, 0.6f, all, me).size()), "1"},
        {"box reaching the enemy's edge",
         std::to_string(s.world.OverlapBoxAll({-4.2f, 0.5f}, {1.0f, 0.6f}, layers.GetMask({"Enemy"})).size()),
         "1"},
        {"box short of the enemy",
         std::to_string(s.world.OverlapBoxAll({-3.7f, 0.5f}, {1.0f, 0.6f}, layers.GetMask({"Enemy"})).size()),
         "0"},
        // Inside the ball's bounding box but off its round edge.
        {"box by the enemy's shoulder",
         std::to_string(s.world.OverlapBoxAll({-4.5f, 1.0f}, {0.2f, 0.2f}, layers.GetMask({"Enemy"})).size()),
         "0"},
        {"a lane ahead finds the coin and the wall, not the switched-off crate",
         std::to_string(s.world.OverlapBoxAll({6.0f, 0.5f}, {12.0f, 0.4f}, all, me).size()), "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(PhysicsQueries, HitsCarryPointNormalAndDistance) {
    QueryScene s;
    const LayerMask ground = s.world.layers().GetMask({"Ground"});
    // The direction has length 2, yet the distance must come out as 3, from y = 3 down to the
    // ground at 0, so the direction's length must not scale the result. The fraction is the share
    // of the maximum length: 3 / 10 = 0.3.
    const RaycastHit2D down = s.world.Raycast({2.0f, 3.0f}, {0.0f, -2.0f}, 10.0f, ground);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(down.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(down.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(down.fraction, 0.3f, 1e-4f);

    // The distance is how far the centre travels, the point is where the surfaces meet: the circle
    // of radius 0.5 touches the wall's face at x = 9.5 when its centre is at 9.0.
    const RaycastHit2D swept = s.world.CircleCast({0.0f, 2.0f}, 0.5f, {1.0f, 0.0f}, 20.0f, ground);
    ASSERT_TRUE(swept);
    EXPECT_NEAR(swept.distance, 9.0f, 0.02f);
    EXPECT_NEAR(swept.point.x, 9.5f, 0.02f);
    EXPECT_NEAR(swept.normal.x, -1.0f, 1e-3f);

    EXPECT_FALSE(s.world.Raycast({2.0f, 3.0f}, {0.0f, 0.0f}, 10.0f)) << "no direction, no ray";
    // This switches triggers off for the whole world, so it comes after the other queries. The
    // point is the coin's centre.
    s.world.SetQueriesHitTriggers(false);
    EXPECT_EQ(s.world.OverlapPoint({5.0f, 0.5f}), nullptr);
}

// Pointer hits on world objects: the collider nearest the camera wins, then the newest.
// A ray that starts inside an accepted collider hits it at distance 0 whatever lies ahead, the first
// of several in the order a point query finds them; one whose mask leaves the enclosing collider out
// goes on to the nearest accepted hit; a ray of length 0 only looks where it starts.
TEST(PhysicsQueries, RaysStartingInsideColliders) {
    QueryScene s;
    // The room spans x from -15 to 15 and the cupboard -0.5 to 1.5, so the start point (1.0, 1.5)
    // lies in both, on the same layer.
    s.Box("Room", {0.0f, 1.5f}, {30.0f, 3.0f}, kEnemy);
    s.Box("Cupboard", {0.5f, 1.5f}, {2.0f, 2.0f}, kEnemy);
    s.engine.RunFrames(1);
    const LayerMask enemy = s.world.layers().GetMask({"Enemy"});
    const LayerMask ground = s.world.layers().GetMask({"Ground"});
    const RaycastHit2D inside = s.world.Raycast({1.0f, 1.5f}, {1, 0}, 20.0f, enemy);
    ASSERT_TRUE(inside);
    // Compared with the point query instead of a fixed name: the two must agree on which of the
    // enclosing boxes comes first.
    EXPECT_EQ(inside.collider, s.world.OverlapPoint({1.0f, 1.5f}, enemy));
    EXPECT_FLOAT_EQ(inside.distance, 0.0f);
    // No surface is crossed at the start, so the normal is simply the reverse of the ray's
    // direction.
    EXPECT_FLOAT_EQ(inside.normal.x, -1.0f);
    EXPECT_FLOAT_EQ(inside.point.x, 1.0f);

    const RaycastHit2D past = s.world.Raycast({1.0f, 1.5f}, {1, 0}, 20.0f, ground);
    EXPECT_EQ(NameOf(past.collider), "Wall");
    // From x = 1.0 to the wall's face at 9.5.
    EXPECT_NEAR(past.distance, 8.5f, 1e-3f);

    EXPECT_EQ(NameOf(s.world.Raycast({1.0f, 1.5f}, {1, 0}, 0.0f, enemy).collider),
              NameOf(s.world.OverlapPoint({1.0f, 1.5f}, enemy)));
    EXPECT_EQ(NameOf(s.world.Raycast({1.0f, 1.5f}, {1, 0}, 0.0f, ground).collider), "none");
}

// All three boxes cover the origin. Back has z = 1, Front and Level both z = -1, and the smaller z
// counts as nearer, so only creation order separates the last two.
TEST(PhysicsQueries, PickObjectTakesTheTopmost) {
    PhysicsScene s;
    GameObject& back = s.Box("Back", {0.0f, 0.0f}, {2.0f, 2.0f});
    back.transform().SetPosition({0.0f, 0.0f, 1.0f});
    GameObject& front = s.Box("Front", {0.5f, 0.0f}, {2.0f, 2.0f});
    front.transform().SetPosition({0.5f, 0.0f, -1.0f});
    GameObject& level = s.Box("Level", {-0.5f, 0.0f}, {2.0f, 2.0f});
    level.transform().SetPosition({-0.5f, 0.0f, -1.0f});
    s.engine.RunFrames(1);
    EXPECT_EQ(s.world.PickObject({0.0f, 0.0f}), &level) << "same depth: the newer one";
    // Level ends at x = 0.5 and Back at 1.0, so only Front, which reaches 1.5, is under this
    // point.
    EXPECT_EQ(s.world.PickObject({1.3f, 0.0f}), &front);
    EXPECT_EQ(s.world.PickObject({5.0f, 5.0f}), nullptr);
    // Takes effect without another frame: the next pick falls through to Front, which still beats
    // Back on depth.
    level.SetActive(false);
    EXPECT_EQ(s.world.PickObject({0.0f, 0.0f}), &front);
}

}  // namespace
}  // namespace paso
