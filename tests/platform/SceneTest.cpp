/*
 * Builds small scenes and templates in an engine and checks what can be found in them, when
 * objects wake, and what outlives a scene change or a destroy. `BuildFirst` is the shared scene;
 * its creation order and its mix of active, inactive and tagged objects are what the lookups
 * depend on. Destruction and `LoadScene` take effect only after a `Step`, while `LoadSceneNow` is
 * used where the scene is needed at once.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Ref.h"

namespace {

using paso::Component;
using paso::Engine;
using paso::GameObject;
using paso::Ref;

struct Marker : Component {
    int value = 0;
};
struct Other : Component {};

// Finds its collaborator when it wakes: the whole scene must exist by then.
struct Finder : Component {
    // Keeps the result of the one search made in `Awake`; null means no marker existed at that
    // moment.
    Marker* found = nullptr;
    void Awake() override { found = engine().FindObjectOfType<Marker>(); }
};

// The finder is created before the marker it looks for, so waking objects as they are created
// would leave `found` null.
void BuildFirst(Engine& engine) {
    engine.CreateObject("finder").AddComponent<Finder>();
    GameObject& keeper = engine.CreateObject("keeper");
    keeper.AddComponent<Marker>().value = 7;
    engine.DontDestroyOnLoad(keeper);
    GameObject& hidden = engine.CreateObject("hidden");
    // Tagged like "enemyA" but inactive, so a tag search that ignored activity would return two
    // objects.
    hidden.SetTag("Enemy");
    hidden.AddComponent<Other>();
    hidden.SetActive(false);
    GameObject& a = engine.CreateObject("enemyA");
    a.SetTag("Enemy");
    engine.CreateObject("child", &a.transform());
}

void BuildSecond(Engine& engine) { engine.CreateObject("second"); }

TEST(Scene, CollaboratorsAreFoundAcrossTheWholeBuiltScene) {
    Engine engine;
    engine.RegisterScene("First", BuildFirst);
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    Finder* finder = engine.FindObjectOfType<Finder>();
    ASSERT_NE(finder, nullptr);
    ASSERT_NE(finder->found, nullptr) << "Awake ran before the later objects of the scene existed";
    EXPECT_EQ(finder->found->value, 7);
}

TEST(Scene, BuilderFindsWhatItHasBuiltSoFar) {
    // A scene builder wires objects to each other while the scene is still inactive.
    Engine engine;
    int foundWhileBuilding = 0;
    engine.RegisterScene("Wired", [&foundWhileBuilding](Engine& e) {
        GameObject& canvas = e.CreateObject("Canvas");
        e.CreateObject("Panel", &canvas.transform()).AddComponent<Marker>();
        GameObject& off = e.CreateObject("Off");
        off.SetActive(false);
        e.CreateObject("Tagged").SetTag("Enemy");
        // Each check adds 1 when it holds, so 4 means all passed. The last one counts a miss: the
        // inactive "Off" must not be found.
        foundWhileBuilding += e.Find("Canvas/Panel") != nullptr;
        foundWhileBuilding += e.FindObjectOfType<Marker>() != nullptr;
        foundWhileBuilding += e.FindWithTag("Enemy") != nullptr;
        foundWhileBuilding += e.Find("Off") == nullptr;
    });
    engine.LoadSceneNow("Wired");
    EXPECT_EQ(foundWhileBuilding, 4);
}

TEST(Scene, FindByTypeNameAndTagWithAndWithoutInactive) {
    Engine engine;
    engine.RegisterScene("First", BuildFirst);
    engine.LoadSceneNow("First");
    EXPECT_EQ(engine.FindObjectOfType<Other>(), nullptr);
    // The `true` argument includes inactive objects, here the one on "hidden".
    EXPECT_NE(engine.FindObjectOfType<Other>(true), nullptr);
    EXPECT_EQ(engine.Find("hidden"), nullptr);
    EXPECT_NE(engine.Find("hidden", true), nullptr);
    EXPECT_NE(engine.Find("enemyA/child"), nullptr);
    EXPECT_EQ(engine.Find("enemyA/nobody"), nullptr);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(engine.FindWithTag("Enemy")->name(), "enemyA");
}

TEST(Scene, LoadReplacesTheSceneAtEndOfFrameAndKeepsSurvivors) {
    Engine engine;
    engine.RegisterScene("First", BuildFirst);
    engine.RegisterScene("Second", BuildSecond);
    engine.LoadSceneNow("First");
    // Held as `Ref` because the load destroys the finder: a plain pointer would dangle, while a
    // `Ref` can be tested afterwards.
    Ref<Finder> finder = engine.FindObjectOfType<Finder>();
    Ref<Marker> kept = engine.FindObjectOfType<Marker>();

    // An unregistered name is refused, and the current scene stays loaded.
    EXPECT_FALSE(engine.LoadScene("Missing"));
    ASSERT_TRUE(engine.LoadScene("Second"));
    EXPECT_TRUE(finder) << "the old scene stays until the frame ends";
    engine.Step();
    EXPECT_EQ(engine.sceneName(), "Second");
    EXPECT_FALSE(finder) << "a reference to a destroyed component reads as empty";
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value, 7);
    EXPECT_NE(engine.Find("second"), nullptr);
    EXPECT_EQ(engine.Find("enemyA"), nullptr);
}

TEST(Scene, TemplatesActivateAfterTheyAreBuilt) {
    Engine engine;
    paso::Template tmpl{
        "Coin", [](GameObject& root) {
            // Added before the child that carries the marker, so `Awake` finds it only if
            // activation waits for the whole builder.
            root.AddComponent<Finder>();
            root.engine().CreateObject("sparkle", &root.transform()).AddComponent<Marker>().value = 3;
        }};
    GameObject& a = engine.Instantiate(tmpl, {2.0f, 3.0f, 0.0f});
    EXPECT_EQ(a.name(), "Coin");
    EXPECT_EQ(a.transform().position(), (paso::Vector3{2.0f, 3.0f, 0.0f}));
    // No other marker exists in this engine yet, so the one found must be the template's own.
    ASSERT_NE(a.GetComponent<Finder>()->found, nullptr) << "Awake saw the template's children";

    GameObject& parent = engine.CreateObject("parent");
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& b = engine.Instantiate(tmpl, parent.transform());
    EXPECT_EQ(b.transform().parent(), &parent.transform());
    // The copy has no offset of its own, so it sits at its parent's x of 10.
    EXPECT_EQ(b.transform().position().x, 10.0f);
}

TEST(Scene, SafeReferencesToObjectsAndComponentsReadEmptyAfterDestroy) {
    Engine engine;
    GameObject& o = engine.CreateObject("o");
    Ref<GameObject> objectRef = o;
    Ref<Marker> markerRef = o.AddComponent<Marker>();
    Ref<Other> otherRef = o.AddComponent<Other>();
    // Destroys one component only: the object and its marker must stay usable after the step.
    engine.Destroy(*otherRef);
    engine.Step();
    EXPECT_FALSE(otherRef);
    EXPECT_TRUE(markerRef);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    // Destroying the object takes its remaining components along, so both references empty
    // together.
    engine.Destroy(o);
    engine.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(markerRef.Get(), nullptr);
}

}  // namespace
