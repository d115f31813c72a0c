#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace paso {
namespace {

// Records the pointer events an object hears.
struct Recorder {
    std::vector<std::string>* log;
    void Attach(GameObject& o) {
        auto& t = o.AddComponent<EventTrigger>();
        const std::string name = o.name();
        auto* out = log;
        t.onPointerEnter.AddListener(
            [out, name](const PointerEventData&) { out->push_back(name + " enter"); });
        t.onPointerExit.AddListener([out, name](const PointerEventData&) { out->push_back(name + " exit"); });
        t.onPointerDown.AddListener([out, name](const PointerEventData&) { out->push_back(name + " down"); });
        t.onPointerUp.AddListener([out, name](const PointerEventData&) { out->push_back(name + " up"); });
        t.onPointerClick.AddListener(
            [out, name](const PointerEventData&) { out->push_back(name + " click"); });
    }
};

struct PointerRoutingTest : ::testing::Test {
    test::UiTestWorld world{960, 540};
    GameObject& canvas = UiBuilder::CreateCanvas(world.engine);
    GameObject& events = UiBuilder::CreateEventSystem(world.engine);
    std::vector<std::string> log;
    Recorder recorder{&log};

    Image& Box(Transform& parent, const char* name, Vector2 size) {
        Image& image = UiBuilder::CreateImage(parent, name, Sprite{}, size);
        recorder.Attach(image.gameObject());
        return image;
    }
};

// Overlapping elements: the later sibling is drawn on top and takes the press; a pop-up over a
// screen must swallow the click meant for it.
TEST_F(PointerRoutingTest, TheTopmostElementGetsThePress) {
    Box(canvas.transform(), "Back", {400, 400});
    Box(canvas.transform(), "Front", {200, 200});
    world.engine.Step();
    world.Click({480, 270});
    EXPECT_EQ(log, (std::vector<std::string>{"Front enter", "Front down", "Front up", "Front click"}));
}

TEST_F(PointerRoutingTest, CanvasesWithAHigherOrderAreOnTop) {
    GameObject& popup = UiBuilder::CreateCanvas(world.engine, "Popup", 5);
    Box(popup.transform(), "Dialog", {200, 200});
    Box(canvas.transform(), "Screen", {400, 400});
    world.engine.Step();
    world.Click({480, 270});
    EXPECT_EQ(log.at(1), "Dialog down");
}

// A child without a handler passes its events to the parent that has one; a graphic that is not a
// raycast target lets the pointer through to what lies below.
TEST_F(PointerRoutingTest, EventsBubbleToTheParentAndSkipNonTargets) {
    Image& card = Box(canvas.transform(), "Card", {400, 400});
    UiBuilder::CreateImage(card.transform(), "Icon", Sprite{}, {100, 100});
    Image& glass = UiBuilder::CreateImage(canvas.transform(), "Glass", Sprite{}, {800, 500});
    glass.raycastTarget = false;
    world.engine.Step();
    world.Click({480, 270});
    EXPECT_EQ(log, (std::vector<std::string>{"Card enter", "Card down", "Card up", "Card click"}));
}

TEST_F(PointerRoutingTest, InactiveObjectsAndADisabledEventObjectGetNothing) {
    Image& hidden = Box(canvas.transform(), "Hidden", {400, 400});
    hidden.gameObject().SetActive(false);
    world.engine.Step();
    world.Click({480, 270});
    EXPECT_TRUE(log.empty());

    hidden.gameObject().SetActive(true);
    events.SetActive(false);
    world.Click({480, 270});
    EXPECT_TRUE(log.empty());
    events.SetActive(true);
    world.Click({480, 270});
    EXPECT_EQ(log.at(1), "Hidden down");
}

// A click needs the press and the release on the same object.
TEST_F(PointerRoutingTest, ReleasingElsewhereIsNoClickAndEnterExitFollowThePointer) {
    Box(canvas.transform(), "Left", {200, 200})
        .gameObject()
        .GetComponent<RectTransform>()
        ->SetAnchoredPosition({-400, 0});
    Box(canvas.transform(), "Right", {200, 200})
        .gameObject()
        .GetComponent<RectTransform>()
        ->SetAnchoredPosition({400, 0});
    world.Settle();
    world.input->InjectPointerMove({280, 270});
    world.input->InjectPointerDown({280, 270});
    world.input->InjectPointerMove({680, 270});
    world.input->InjectPointerUp({680, 270});
    world.engine.Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"Left enter", "Left down", "Left exit", "Right enter", "Left up"}));
}

// Without a user-interface element under the pointer, the world picker's object gets the events;
// an element over the world object blocks it.
TEST_F(PointerRoutingTest, TheWorldGetsWhatTheInterfaceLeaves) {
    GameObject& cameraObject = world.engine.CreateObject("Main Camera");
    cameraObject.AddComponent<Camera>();
    GameObject& tab = world.engine.CreateObject("Tab");
    recorder.Attach(tab);
    Vector2 picked{999, 999};
    world.input->SetWorldPicker([&](Vector2 p) -> GameObject* {
        picked = p;
        return p.x < 0 ? &tab : nullptr;
    });
    Image& cover = Box(canvas.transform(), "Cover", {400, 1080});
    cover.gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({760, 0});
    world.engine.Step();

    world.Click({120, 270});  // left half: world x < 0
    EXPECT_LT(picked.x, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Tab enter", "Tab down", "Tab up", "Tab click"}));
    log.clear();
    world.Click({900, 270});  // under the cover
    EXPECT_EQ(log,
              (std::vector<std::string>{"Tab exit", "Cover enter", "Cover down", "Cover up", "Cover click"}));
}

}  // namespace
}  // namespace paso
