#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteFrames.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso {
namespace {

using C = AnimatorController;

// A pop-up as the screens use it: shown, a "Hide" trigger plays the hiding state, whose end calls
// an operation that switches the pop-up off.
std::shared_ptr<C> Popup() {
    auto c = std::make_shared<C>();
    c->parameters = {{"Hide", C::ParameterType::Trigger},
                     {"Active", C::ParameterType::Bool},
                     {"Speed", C::ParameterType::Float}};
    C::Layer base;
    base.name = "Base";
    base.states = {
        {"Idle", 1.0f, true, 1.0f, {}, {}},
        {"Shown", 0.5f, false, 1.0f, {{"", C::Property::ScaleX, {{0, 0}, {0.5f, 1}}}}, {}},
        {"Hiding", 0.4f, false, 1.0f, {{"", C::Property::Alpha, {{0, 1}, {0.4f, 0}}}}, {{1.0f, "OnHidden"}}},
        {"Fast", 1.0f, false, 1.0f, {}, {}},
    };
    base.transitions = {
        {"Idle", "Shown", {{"Active", C::ConditionMode::If}}, std::nullopt},
        {"", "Hiding", {{"Hide", C::ConditionMode::If}}, std::nullopt},
        {"Shown", "Fast", {{"Speed", C::ConditionMode::Greater, 2.0f}}, 0.5f},
    };
    c->layers.push_back(base);
    return c;
}

struct AnimatorTest : ::testing::Test {
    Engine engine;  // virtual clock: 1/60 s per frame
    GameObject& object = engine.CreateObject("Popup");
    Image& image = object.AddComponent<Image>();
    Animator& animator = object.AddComponent<Animator>();
    AnimatorTest() { animator.SetController(Popup()); }
    void Frames(int n) { engine.RunFrames(n); }
};

TEST_F(AnimatorTest, TransitionsFollowTheConditions) {
    Frames(3);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    animator.SetBool("Active", true);
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Shown"));
    // Speed over 2 only counts once the exit time (half the state) has passed.
    animator.SetFloat("Speed", 3.0f);
    Frames(5);
    EXPECT_TRUE(animator.IsInState("Shown"));
    Frames(20);
    EXPECT_TRUE(animator.IsInState("Fast"));
}

// A trigger is consumed by the transition that takes it: one "Hide" hides once, and a trigger set
// where no transition takes it waits for one.
TEST_F(AnimatorTest, TriggersAreConsumedOnce) {
    animator.SetTrigger("Hide");
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Hiding"));
    Frames(1);
    EXPECT_LT(animator.GetNormalizedTime(), 0.2f) << "the any-state transition ran again";
    animator.Play("Idle");
    Frames(2);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, EventsCallTheBoundOperationOnceAtTheirTime) {
    struct Receiver : Component {};
    auto& receiver = object.AddComponent<Receiver>();
    int hidden = 0;
    animator.BindEvent("OnHidden", receiver, [&] {
        ++hidden;
        object.SetActive(false);
    });
    animator.SetTrigger("Hide");
    Frames(1);
    Frames(22);  // 0.4 s at 60 frames per second is 24 frames
    EXPECT_EQ(hidden, 0);
    Frames(2);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_NEAR(image.color.a, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, AnUnboundEventIsLoggedOnceAndADestroyedReceiverIsDropped) {
    struct Receiver : Component {};
    auto& receiver = engine.CreateObject("Other").AddComponent<Receiver>();
    int calls = 0;
    animator.BindEvent("OnHidden", receiver, [&] { ++calls; });
    engine.Destroy(receiver.gameObject());
    const auto mark = Log::Mark();
    for (int i = 0; i < 2; ++i) {
        animator.SetTrigger("Hide");
        Frames(30);
        animator.Play("Idle");
        Frames(1);
    }
    EXPECT_EQ(calls, 0);
    int lines = 0;
    for (const auto& line : Log::Since(mark)) lines += line.text.find("OnHidden") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(AnimatorTest, TracksSetPropertiesAndLayerWeightsBlendThem) {
    animator.SetBool("Active", true);
    Frames(1);   // enters Shown
    Frames(15);  // 0.25 s of a 0-to-1 scale over 0.5 s
    EXPECT_NEAR(object.transform().localScale().x, 0.5f, 0.02f);

    animator.SetLayerWeight(0, 0.0f);
    object.transform().SetLocalScale({0.2f, 1, 1});
    Frames(3);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 0.2f) << "a layer of weight 0 must not drive anything";
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedNotCreated) {
    const auto mark = Log::Mark();
    animator.SetBool("Missing", true);
    animator.SetTrigger("Active");  // a bool, not a trigger
    EXPECT_TRUE(Log::ContainsSince(mark, "no parameter Missing"));
    EXPECT_TRUE(Log::ContainsSince(mark, "no trigger Active"));
    EXPECT_FALSE(animator.GetBool("Missing"));
}

// A track on a child follows the scene as it changes: the child found by its name when it appears,
// a replacement after the first one is destroyed, nothing once it is renamed, and the colour of
// whichever drawing component the child has now.
TEST(AnimatorTargetsTest, TracksFollowChildrenAndComponentsAsTheyChange) {
    auto c = std::make_shared<C>();
    C::Layer base;
    base.name = "Base";
    base.states = {{"Glow", 1.0f, true, 1.0f, {{"Lamp", C::Property::Alpha, {{0, 0.5f}}}}, {}}};
    c->layers.push_back(base);
    Engine engine;
    GameObject& holder = engine.CreateObject("Holder");
    holder.AddComponent<Animator>().SetController(c);
    engine.RunFrames(2);

    auto lamp = [&](const char* name) -> GameObject& {
        GameObject& o = engine.CreateObject(name, &holder.transform());
        o.AddComponent<Image>();
        return o;
    };
    auto alpha = [](GameObject& o) { return o.GetComponent<Image>()->color.a; };
    GameObject& first = lamp("Lamp");
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(alpha(first), 0.5f);

    engine.Destroy(first);
    engine.RunFrames(1);
    GameObject& second = lamp("Lamp");
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(alpha(second), 0.5f);

    second.SetName("Off");
    second.GetComponent<Image>()->color.a = 1.0f;
    GameObject& third = lamp("Lamp");
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(alpha(second), 1.0f) << "a renamed child is no longer the track's";
    EXPECT_FLOAT_EQ(alpha(third), 0.5f);

    engine.Destroy(*third.GetComponent<Image>());
    engine.RunFrames(1);
    auto& sprite = third.AddComponent<SpriteRenderer>();
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
}

// The avatar's looks pick a frame of each part; the animator can step frames too.
TEST(SpriteFramesTest, ShowsTheChosenFrameAndKeepsItForABadIndex) {
    Engine engine;
    GameObject& hair = engine.CreateObject("Hair");
    auto& image = hair.AddComponent<Image>();
    auto& frames = hair.AddComponent<SpriteFrames>();
    for (const char* p : {"boy0.svg", "girl0.svg", "boy1.svg", "girl1.svg"}) frames.frames.emplace_back(p);
    const int gender = 1, id = 1;
    frames.SetFrame(gender + 2 * id);
    EXPECT_EQ(image.sprite.path, "girl1.svg");
    frames.SetFrame(9);
    EXPECT_EQ(frames.frame(), 3);
    EXPECT_EQ(image.sprite.path, "girl1.svg");
}

}  // namespace
}  // namespace paso
