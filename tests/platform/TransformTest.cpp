/*
 * Checks the conversion between local and world placement, the effect of changing parents, and
 * child order and path lookup. Positions are set on one side of the parent link and read on the
 * other, with values small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace {

using paso::Engine;
using paso::GameObject;
using paso::Vector3;

// Compares with a tolerance because rotating by 90 degrees in floats leaves tiny remainders.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    Engine engine;
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalRotation(90.0f);
    parent.transform().SetLocalScale({2, 2, 1});
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0) becomes (2, 0), then (0, 2), then
    // (10, 2).
    ExpectNear(child.transform().position(), {10, 2, 0});
    EXPECT_NEAR(child.transform().rotation(), 90.0f, 1e-4f);
    ExpectNear(child.transform().lossyScale(), {2, 2, 1});

    // The inverse order: (10, 4) less the parent's position is (0, 4), turned back (4, 0), halved
    // (2, 0).
    child.transform().SetPosition({10, 4, 0});
    ExpectNear(child.transform().localPosition(), {2, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint(parent.transform().TransformPoint({3, -1, 0})),
               {3, -1, 0});
}

TEST(Transform, ReparentingKeepsWorldPlacementAndRefusesCycles) {
    Engine engine;
    GameObject& a = engine.CreateObject("a");
    GameObject& b = engine.CreateObject("b");
    a.transform().SetPosition({5, 5, 0});
    b.transform().SetPosition({1, 2, 0});
    // By default the world position is kept and the local one recomputed: (1, 2) - (5, 5) = (-4,
    // -3).
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().position(), {1, 2, 0});
    ExpectNear(b.transform().localPosition(), {-4, -3, 0});
    EXPECT_EQ(engine.roots().size(), 1u);

    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr) << "an object cannot become its descendant's child";

    // With `false` the local values are kept instead, so (-4, -3) becomes the world position and
    // the object visibly moves.
    b.transform().SetParent(nullptr, false);
    ExpectNear(b.transform().position(), {-4, -3, 0});
    EXPECT_EQ(engine.roots().size(), 2u);
}

TEST(Transform, SiblingOrderAndPathLookup) {
    Engine engine;
    GameObject& root = engine.CreateObject("Canvas");
    GameObject& first = engine.CreateObject("First", &root.transform());
    GameObject& second = engine.CreateObject("Second", &root.transform());
    engine.CreateObject("Leaf", &second.transform());
    EXPECT_EQ(first.transform().GetSiblingIndex(), 0);
    // Moving "First" to the end shifts "Second" to index 0.
    first.transform().SetAsLastSibling();
    EXPECT_EQ(root.transform().GetChild(0), &second.transform());
    EXPECT_EQ(root.transform().Find("Second/Leaf")->gameObject().Path(), "Canvas/Second/Leaf");
    EXPECT_EQ(root.transform().Find("Second/Nope"), nullptr);
}

}  // namespace
