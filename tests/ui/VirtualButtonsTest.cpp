/*
 * Feeds key, controller and pointer events into a test world and reads them back as named buttons,
 * so the whole route from device to name is tested. The two button tests place an on-screen
 * control, run frames until it accepts presses, then alternate injecting with stepping, because an
 * injected event shows only after a step. On-screen presses need one step more than keys or pads,
 * which sets the number of steps throughout. The remaining tests check how controller names are
 * parsed and how many particles an emitter keeps alive, and where.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/ControllerButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/VirtualButton.h"

namespace paso::test {
namespace {

// Keys, a game controller and on-screen controls feed the same named buttons.
TEST(VirtualButtons, EveryDeviceFeedsTheSameNames) {
    // One lambda serves both for pressing and letting go, chosen by its flag, so the loop below
    // can run the same sequence for each device.
    struct Case {
        std::string name;
        std::function<void(UiTestWorld&, bool down)> press;
        const char* button;
    };
    const Case cases[] = {
        {"Space",
         [](UiTestWorld& w, bool d) {
             d ? w.input->InjectKeyDown(Key::Space) : w.input->InjectKeyUp(Key::Space);
         },
         "Jump"},
        {"pad A", [](UiTestWorld& w, bool d) { w.input->InjectControllerButton(ControllerButton::A, d); },
         "Jump"},
        {"pad X", [](UiTestWorld& w, bool d) { w.input->InjectControllerButton(ControllerButton::X, d); },
         "Fire1"},
        {"pad Start",
         [](UiTestWorld& w, bool d) { w.input->InjectControllerButton(ControllerButton::Start, d); },
         "Cancel"},
        {"Escape",
         [](UiTestWorld& w, bool d) {
             d ? w.input->InjectKeyDown(Key::Escape) : w.input->InjectKeyUp(Key::Escape);
         },
         "Cancel"},
        {"pad B", [](UiTestWorld& w, bool d) { w.input->InjectControllerButton(ControllerButton::B, d); },
         "Back"},
        {"an on-screen control",
         [](UiTestWorld& w, bool d) {
             const Vector2 centre{480, 270};
             // The pointer is moved first so that the press lands on the control and not wherever
             // the pointer was before.
             w.input->InjectPointerMove(centre);
             d ? w.input->InjectPointerDown(centre) : w.input->InjectPointerUp(centre);
         },
         "Jump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so a button left held by one device cannot satisfy the
        // checks of the next.
        UiTestWorld w;
        GameObject& canvas = UiBuilder::CreateCanvas(w.engine);
        UiBuilder::CreateEventSystem(w.engine);
        GameObject& control = UiBuilder::CreateRect(canvas.transform(), "Jump", {300, 300});
        control.AddComponent<Image>();
        control.AddComponent<VirtualButton>().buttonName = "Jump";
        // A control takes presses once it has been shown for the double-tap guard.
        w.engine.RunFrames(30);
        c.press(w, true);
        // The extra step is conditional because the down state lasts a single frame: for a key or
        // pad that already shows it, another step would lose it.
        w.engine.Step();
        // An on-screen control's press reaches the input at the next frame start.
        if (!w.input->GetButtonDown(c.button)) w.engine.Step();
        EXPECT_TRUE(w.input->GetButtonDown(c.button));
        EXPECT_TRUE(w.input->GetButton(c.button));
        w.engine.Step();
        EXPECT_TRUE(w.input->GetButton(c.button)) << "held until released";
        EXPECT_FALSE(w.input->GetButtonDown(c.button));
        c.press(w, false);
        // Two steps let an on-screen release arrive as well; a key or pad stays released through
        // the second.
        w.engine.Step();
        w.engine.Step();
        EXPECT_FALSE(w.input->GetButton(c.button));
    }
}

TEST(VirtualButtons, HiddenControlLetsGoAndShortcutsPressButtons) {
    UiTestWorld w;
    GameObject& canvas = UiBuilder::CreateCanvas(w.engine);
    UiBuilder::CreateEventSystem(w.engine);
    GameObject& control = UiBuilder::CreateRect(canvas.transform(), "Jump", {300, 300});
    control.AddComponent<Image>();
    control.AddComponent<VirtualButton>().buttonName = "Jump";
    Button& ok = UiBuilder::CreateButton(canvas.transform(), "Ok", "Ok", {100, 100}, {400, 200});
    int presses = 0;
    ok.onClick.AddListener([&presses] { ++presses; });
    // The shortcut listens for a button name, not a device. Pad A therefore triggers it below,
    // although the same pad button also feeds Jump.
    ok.gameObject().AddComponent<ButtonShortcut>().buttonNames = {"Submit"};
    w.engine.RunFrames(30);
    // A double tap is two presses: the second jump of a double jump.
    int downs = 0;
    // Each tap steps twice after the press, so the down state is read in the one frame it is set,
    // and twice after the release, so the next press counts as a new one. The count goes 0, 1, 2;
    // a release that got lost would leave it at 1.
    for (int tap = 0; tap < 2; ++tap) {
        w.input->InjectPointerMove({480, 270});
        w.input->InjectPointerDown({480, 270});
        w.engine.Step();
        w.engine.Step();
        downs += w.input->GetButtonDown("Jump") ? 1 : 0;
        w.input->InjectPointerUp({480, 270});
        w.engine.Step();
        w.engine.Step();
    }
    EXPECT_EQ(downs, 2);
    w.input->InjectPointerMove({480, 270});
    w.input->InjectPointerDown({480, 270});
    w.engine.Step();
    w.engine.Step();
    // This has to hold before going on: if the button were not held, the check after hiding the
    // control would pass without proving anything.
    ASSERT_TRUE(w.input->GetButton("Jump"));
    // A control switched off under a held finger must not leave the avatar jumping for ever.
    control.SetActive(false);
    // No pointer release is injected, so the button can only be let go by the control being
    // switched off.
    w.engine.Step();
    w.engine.Step();
    EXPECT_FALSE(w.input->GetButton("Jump"));

    w.input->InjectControllerButton(ControllerButton::A, true);
    w.engine.Step();
    // The count runs from the start of the test, so 1 also shows that the three pointer presses on
    // the control did not reach the Ok button.
    EXPECT_EQ(presses, 1);
    ok.gameObject().SetActive(false);
    w.input->InjectControllerButton(ControllerButton::A, false);
    w.input->InjectKeyDown(Key::Return);
    w.engine.Step();
    EXPECT_EQ(presses, 1) << "a hidden window's button is not pressed";
}

// Upper and lower case are both accepted, but the pad prefix is required: a bare letter gives an
// empty result.
TEST(VirtualButtons, ControllerNamesOfTheAutomationPort) {
    EXPECT_EQ(ControllerButtonFromName("PAD_A"), ControllerButton::A);
    EXPECT_EQ(ControllerButtonFromName("pad_start"), ControllerButton::Start);
    EXPECT_FALSE(ControllerButtonFromName("a").has_value());
}

// Particles stay in the world where they were thrown and end after their lifetime; a burst comes
// each time the emitter is switched on.
TEST(Particles, BurstsLifetimeAndWorldPlacement) {
    UiTestWorld w;
    // Built as a scene is: the emitter wakes once its fields are set.
    w.engine.BeginBatch();
    GameObject& mover = w.engine.CreateObject("Mover");
    // The emitter hangs under the mover so that moving the parent would drag the particles along
    // if they were not held in world space.
    GameObject& o = w.engine.CreateObject("Emitter", &mover.transform());
    auto& emitter = o.AddComponent<ParticleEmitter>();
    // With no steady rate the burst is the only source, so the number alive is exactly 4.
    emitter.rate = 0.0f;
    emitter.burst = 4;
    emitter.lifetime = 0.5f;
    // Without speed or spread a particle stays at the origin, so any shift in x can only come from
    // the parent.
    emitter.velocityMin = emitter.velocityMax = {0.0f, 0.0f};
    emitter.spread = {0.0f, 0.0f};
    w.engine.EndBatch();
    w.engine.Step();
    EXPECT_EQ(emitter.aliveCount(), 4);
    mover.transform().SetPosition({10.0f, 0.0f, 0.0f});
    w.engine.Step();
    // The emitter's first child is one of its particles. Its world x stays 0 although the parent
    // moved to 10.
    EXPECT_NEAR(o.transform().GetChild(0)->position().x, 0.0f, 1e-4f) << "the dust stays behind";
    w.engine.RunFrames(40);
    EXPECT_EQ(emitter.aliveCount(), 0);
    o.SetActive(false);
    o.SetActive(true);
    // No step is run after switching on, so the burst has to come from the activation itself.
    EXPECT_EQ(emitter.aliveCount(), 4);
}

}  // namespace
}  // namespace paso::test
