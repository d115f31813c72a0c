/*
 * Pins down the order in which the engine calls components through creation, activation, frames
 * and destruction. Recorder components append each call to a shared list; a test acts on the
 * engine, steps it, and compares what was added since the last check with an exact sequence. Taken
 * together the sequences show the shape of a frame: pending Starts, FixedUpdate, Update,
 * LateUpdate, then removal of destroyed objects. Further small components check that frame calls
 * are found from the component's type at compile time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace {

using paso::Component;
using paso::Engine;
using paso::GameObject;

// Records every engine call it receives, with the component's name, into a shared list.
class Recorder : public Component {
public:
    // Keeps a reference to the list, so several recorders can write into one list and their
    // relative order shows.
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override { log_.push_back(name_ + ".Awake"); }
    void OnEnable() override { log_.push_back(name_ + ".OnEnable"); }
    void Start() override { log_.push_back(name_ + ".Start"); }
    void Update() override {
        // Logged before the hook, so calls the hook triggers, such as a new child's Awake, appear
        // after this line.
        log_.push_back(name_ + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { log_.push_back(name_ + ".LateUpdate"); }
    void OnDisable() override { log_.push_back(name_ + ".OnDisable"); }
    void OnDestroy() override { log_.push_back(name_ + ".OnDestroy"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Empties the list while returning it, so each check sees only the calls since the previous one.
// Tests also call it without using the result, to throw away setup lines.
std::vector<std::string> Take(std::vector<std::string>& log) {
    std::vector<std::string> out;
    out.swap(log);
    return out;
}

using Lines = std::vector<std::string>;

TEST(EngineLifecycle, ActiveObjectAwakensAtOnceAndStartsBeforeItsFirstUpdate) {
    Lines log;  // outlives the engine, whose teardown still records OnDestroy
    Engine engine;
    engine.CreateObject("a").AddComponent<Recorder>(log, "a");
    // Both calls come from AddComponent itself, before any frame has run; Start waits for the
    // step.
    EXPECT_EQ(Take(log), (Lines{"a.Awake", "a.OnEnable"}));
    engine.Step();
    EXPECT_EQ(Take(log), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    engine.Step();
    EXPECT_EQ(Take(log), (Lines{"a.Update", "a.LateUpdate"}));
}

TEST(EngineLifecycle, InactiveObjectWaitsForActivationAndDisabledComponentStillAwakens) {
    Lines log;  // outlives the engine, whose teardown still records OnDestroy
    Engine engine;
    GameObject& o = engine.CreateObject("a");
    // Switched off before the component is added, so even Awake is held back until activation.
    o.SetActive(false);
    o.AddComponent<Recorder>(log, "a");
    engine.Step();
    EXPECT_TRUE(log.empty()) << "nothing runs on an inactive object";

    o.SetActive(true);
    EXPECT_EQ(Take(log), (Lines{"a.Awake", "a.OnEnable"}));

    GameObject& b = engine.CreateObject("b");
    auto& rb = b.AddComponent<Recorder>(log, "b");
    Take(log);
    // Disabled after Awake but before its first step, so its Start is still owed and must come
    // once it is enabled again.
    rb.SetEnabled(false);
    EXPECT_EQ(Take(log), (Lines{"b.OnDisable"}));
    engine.Step();
    EXPECT_EQ(Take(log), (Lines{"a.Start", "a.Update", "a.LateUpdate"}))
        << "a disabled component gets no Start";
    rb.SetEnabled(true);
    engine.Step();
    // OnEnable comes from SetEnabled itself, the rest from the step. Each phase finishes for all
    // components before the next begins, so b's late Start still precedes a's Update, and a's
    // Start is not repeated.
    EXPECT_EQ(Take(log),
              (Lines{"b.OnEnable", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(EngineLifecycle, ObjectCreatedDuringUpdateStartsOnTheNextFrame) {
    Lines log;  // outlives the engine, whose teardown still records OnDestroy
    Engine engine;
    auto& spawner = engine.CreateObject("spawner").AddComponent<Recorder>(log, "s");
    spawner.onUpdate = [&](Recorder& self) {
        self.engine().CreateObject("child").AddComponent<Recorder>(log, "c");
        // Clears the hook so that only the first frame spawns a child. It comes last, after the
        // captured log has been used.
        self.onUpdate = nullptr;
    };
    engine.Step();
    // The child awakens inside the spawner's Update, yet gets neither Start, Update nor LateUpdate
    // in that frame.
    EXPECT_EQ(Take(log), (Lines{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "c.Awake", "c.OnEnable",
                                "s.LateUpdate"}));
    engine.Step();
    EXPECT_EQ(Take(log), (Lines{"c.Start", "s.Update", "c.Update", "s.LateUpdate", "c.LateUpdate"}));
}

TEST(EngineLifecycle, DestroyDuringUpdateRemovesAtEndOfFrameAndSkipsLaterCalls) {
    Lines log;  // outlives the engine, whose teardown still records OnDestroy
    Engine engine;
    auto& killer = engine.CreateObject("k").AddComponent<Recorder>(log, "k");
    GameObject& victim = engine.CreateObject("v");
    // Added after the killer, so its Update would come later in the same frame; that is what makes
    // the skipped call visible.
    victim.AddComponent<Recorder>(log, "v");
    engine.Step();
    Take(log);
    killer.onUpdate = [&](Recorder& self) {
        self.engine().Destroy(victim);
        self.onUpdate = nullptr;
    };
    engine.Step();
    // The mark silences the victim's Update and LateUpdate at once, while OnDisable and OnDestroy
    // wait until the frame's other calls are done.
    EXPECT_EQ(Take(log), (Lines{"k.Update", "k.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_EQ(engine.Find("v"), nullptr);
    EXPECT_EQ(engine.objectCount(), 1u);
}

TEST(EngineLifecycle, DisablingParentDisablesChildrenAndReenablingRestoresThem) {
    Lines log;  // outlives the engine, whose teardown still records OnDestroy
    Engine engine;
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.transform());
    parent.AddComponent<Recorder>(log, "p");
    child.AddComponent<Recorder>(log, "c");
    child.GetComponent<Recorder>()->SetEnabled(true);
    engine.Step();
    Take(log);

    parent.SetActive(false);
    // Sent by SetActive itself, without a step, parent first.
    EXPECT_EQ(Take(log), (Lines{"p.OnDisable", "c.OnDisable"}));
    // The child's own flag is left alone and only its effective state changes, which is how
    // reactivating the parent can bring it back.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    engine.Step();
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    // Awake does not come a second time.
    EXPECT_EQ(Take(log), (Lines{"p.OnEnable", "c.OnEnable"}));
}

TEST(EngineLifecycle, DestroyingParentDestroysChildrenAndDelayedDestroyWaitsForGameTime) {
    Lines log;  // outlives the engine, whose teardown still records OnDestroy
    Engine engine;
    GameObject& parent = engine.CreateObject("p");
    engine.CreateObject("c", &parent.transform()).AddComponent<Recorder>(log, "c");
    GameObject& later = engine.CreateObject("later");
    // Requested before the parent's destruction, yet it must survive the step that removes the
    // parent and child, as one frame is far shorter than 0.5 s.
    engine.Destroy(later, 0.5f);
    engine.Destroy(parent);
    engine.Step();
    EXPECT_EQ(engine.Find("c"), nullptr);
    EXPECT_NE(engine.Find("later"), nullptr);
    engine.RunFrames(40);  // 40 frames of 1/60 s pass 0.5 s
    EXPECT_EQ(engine.Find("later"), nullptr);
}

TEST(EngineLifecycle, ChildJoiningADyingParentGoesWithIt) {
    Lines log;
    Engine engine;
    GameObject& parent = engine.CreateObject("p");
    GameObject& late = engine.CreateObject("late");
    late.AddComponent<Recorder>(log, "late");
    engine.Step();
    Take(log);
    engine.Destroy(parent);
    // Joins after Destroy was called on the parent, so the children must be collected when the
    // frame ends and not when Destroy is called. Until then the newcomer still gets its Update and
    // LateUpdate.
    late.transform().SetParent(&parent.transform());
    EXPECT_FALSE(late.IsMarkedForDestroy()) << "nothing changes before the end of the frame";
    engine.Step();
    EXPECT_EQ(Take(log), (Lines{"late.Update", "late.LateUpdate", "late.OnDisable", "late.OnDestroy"}));
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST(EngineLifecycle, ApplicationPauseAndQuitReachActiveComponents) {
    // Each component keeps its own list, so the active and the hidden one can be checked apart.
    struct Hooks : Component {
        std::vector<std::string> calls;
        void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { calls.push_back("quit"); }
    };
    Engine engine;
    auto& h = engine.CreateObject("h").AddComponent<Hooks>();
    GameObject& off = engine.CreateObject("off");
    auto& hidden = off.AddComponent<Hooks>();
    // Switched off only after the component was added, so it has already awakened and is skipped
    // for being inactive, not for being new.
    off.SetActive(false);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    // No step runs in this test: the pause and quit calls reach the component before these methods
    // return.
    engine.Quit();
    EXPECT_EQ(h.calls, (Lines{"pause", "resume", "quit"}));
    EXPECT_TRUE(hidden.calls.empty());
    EXPECT_TRUE(engine.quitRequested());
}

// Components that override some of the frame calls, with any access, directly or through a base.
class FixedOnly : public Component {
public:
    explicit FixedOnly(Lines& log) : log_(log) {}

protected:
    void FixedUpdate() override { log_.push_back("fixed.FixedUpdate"); }
    Lines& log_;
};
// Overrides nothing itself; the inherited FixedUpdate must still count as its own. It logs the
// same text as its base.
class InheritsFixed final : public FixedOnly {
public:
    using FixedOnly::FixedOnly;
};
class PublicLate final : public Component {
public:
    explicit PublicLate(Lines& log) : log_(log) {}
    void LateUpdate() override { log_.push_back("late.LateUpdate"); }

private:
    Lines& log_;
};
class PrivateUpdate final : public Component {
public:
    explicit PrivateUpdate(Lines& log) : log_(log) {}

private:
    void Update() override { log_.push_back("update.Update"); }
    Lines& log_;
};
// Overrides no frame call, so its mask is 0.
class Quiet final : public Component {};

// The mask has one bit per overridden frame call and is worked out from the type alone, so a
// mistake stops the build. Protected and private overrides must be found too.
static_assert(Component::FrameCallbacksOf<Quiet>() == 0);
static_assert(Component::FrameCallbacksOf<FixedOnly>() == Component::kFixedUpdate);
static_assert(Component::FrameCallbacksOf<InheritsFixed>() == Component::kFixedUpdate);
static_assert(Component::FrameCallbacksOf<PublicLate>() == Component::kLateUpdate);
static_assert(Component::FrameCallbacksOf<PrivateUpdate>() == Component::kUpdate);
// Awake, Start and the enable and destroy calls are overridden here as well but add no bits.
static_assert(Component::FrameCallbacksOf<Recorder>() == (Component::kUpdate | Component::kLateUpdate));

// Each frame call reaches the components that override it, whatever the override's access, in the
// order the components were added, and stops at a destroyed one; the others are never walked.
TEST(EngineLifecycle, FrameCallsReachTheComponentsThatOverrideThemInOrder) {
    Lines log;
    Engine engine(paso::Clock::Virtual(0.02));
    GameObject& a = engine.CreateObject("a");
    a.AddComponent<Quiet>();
    a.AddComponent<PrivateUpdate>(log);
    auto& fixed = a.AddComponent<FixedOnly>(log);
    GameObject& b = engine.CreateObject("b");
    b.AddComponent<Recorder>(log, "r");
    b.AddComponent<PublicLate>(log);
    b.AddComponent<InheritsFixed>(log);
    b.AddComponent<Quiet>();
    Take(log);
    engine.Step();
    // The two FixedUpdate lines come from two components, the FixedOnly on a and the InheritsFixed
    // on b, not from two physics steps in one frame.
    EXPECT_EQ(Take(log), (Lines{"r.Start", "fixed.FixedUpdate", "fixed.FixedUpdate", "update.Update",
                                "r.Update", "r.LateUpdate", "late.LateUpdate"}));
    // Destroys the component and not its object, so PrivateUpdate on the same object keeps
    // running. Each of the two steps then shows a single FixedUpdate, the one from InheritsFixed.
    engine.Destroy(fixed);
    engine.Step();
    engine.Step();
    EXPECT_EQ(Take(log),
              (Lines{"fixed.FixedUpdate", "update.Update", "r.Update", "r.LateUpdate", "late.LateUpdate",
                     "fixed.FixedUpdate", "update.Update", "r.Update", "r.LateUpdate", "late.LateUpdate"}));
}

}  // namespace
