#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

namespace paso {
namespace {

struct ControlsTest : ::testing::Test {
    test::UiTestWorld world{960, 540};
    GameObject& canvas = UiBuilder::CreateCanvas(world.engine);
    GameObject& events = UiBuilder::CreateEventSystem(world.engine);

    Vector2 CentreOf(GameObject& o) { return world.renderer->ScreenRectOf(o)->center(); }
};

// Screens clear a button's actions and add theirs in a fixed order; a panel's first press replaces
// the actions with the closing one, which must not run in that same press.
TEST_F(ControlsTest, ButtonRunsActionsInOrderAndTakesReplacementsFromTheNextClick) {
    Button& button = UiBuilder::CreateButton(canvas.transform(), "Continue", "Continuar", {300, 100});
    std::vector<std::string> log;
    button.onClick.AddListener([&] { log.push_back("stale"); });
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([&] { log.push_back("show page"); });
    button.onClick.AddListener([&] {
        log.push_back("rewire");
        button.onClick.RemoveAllListeners();
        button.onClick.AddListener([&] { log.push_back("close"); });
    });
    world.engine.Step();
    world.Click(CentreOf(button.gameObject()));
    EXPECT_EQ(log, (std::vector<std::string>{"show page", "rewire"}));
    world.Click(CentreOf(button.gameObject()));
    EXPECT_EQ(log, (std::vector<std::string>{"show page", "rewire", "close"}));
}

TEST_F(ControlsTest, ButtonIgnoresClicksWhileNotInteractableOrInactive) {
    Button& button = UiBuilder::CreateButton(canvas.transform(), "Buy", "Comprar", {300, 100});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    world.engine.Step();
    const Vector2 at = CentreOf(button.gameObject());
    button.SetInteractable(false);
    world.Click(at);
    button.Press();
    EXPECT_EQ(clicks, 0);
    button.SetInteractable(true);
    button.gameObject().SetActive(false);
    world.Click(at);
    EXPECT_EQ(clicks, 0);
    button.gameObject().SetActive(true);
    world.Click(at);
    EXPECT_EQ(clicks, 1);
}

// Settings screens set stored volumes into sliders and rely on the change event to apply them.
TEST_F(ControlsTest, SliderReportsEverySetClampedAndWithoutNestedRuns) {
    Slider& slider = UiBuilder::CreateSlider(canvas.transform(), "Music", {600, 40});
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) {
        seen.push_back(v);
        // A listener that writes the slider back must not recurse.
        slider.SetValue(v);
    });
    slider.SetValue(0.25f);
    slider.SetValue(0.25f);
    slider.SetValue(7.0f);
    slider.SetValue(-1.0f);
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.25f, 1.0f, 0.0f}));
    EXPECT_EQ(slider.value(), 0.5f);
    slider.wholeNumbers = true;
    slider.maxValue = 10;
    slider.SetValue(3.6f);
    EXPECT_EQ(slider.value(), 4.0f);
}

TEST_F(ControlsTest, SliderFollowsThePointer) {
    Slider& slider = UiBuilder::CreateSlider(canvas.transform(), "Sound", {600, 40});
    float last = -1;
    slider.onValueChanged.AddListener([&](float v) { last = v; });
    world.engine.Step();
    const Rect box = *world.renderer->ScreenRectOf(slider.gameObject());
    world.Click({box.x + box.width * 0.75f, box.center().y});
    EXPECT_NEAR(last, 0.75f, 0.01f);
}

// The settings' notifications switch is a slider: a tap anywhere on it flips it, and a drag lets
// go at the nearer end, so it never stays half-way (a value of 0.55 reads as "off").
TEST_F(ControlsTest, ASwitchSliderFlipsOnATapAndEndsADragAtAnEnd) {
    Slider& toggle = UiBuilder::CreateSlider(canvas.transform(), "Notifications", {200, 56});
    toggle.actsAsSwitch = true;
    world.engine.Step();
    const Rect box = *world.renderer->ScreenRectOf(toggle.gameObject());
    const Vector2 middle{box.x + box.width * 0.55f, box.center().y};
    world.Click(middle);
    EXPECT_EQ(toggle.value(), 1.0f);
    world.Click(middle);
    EXPECT_EQ(toggle.value(), 0.0f);
    world.Click({box.x + 2, box.center().y});
    EXPECT_EQ(toggle.value(), 1.0f) << "a tap at the off end still flips it";

    world.input->InjectPointerMove({box.xMax() - 2, box.center().y});
    world.input->InjectPointerDown({box.xMax() - 2, box.center().y});
    world.engine.Step();
    world.input->InjectPointerMove({box.x + box.width * 0.3f, box.center().y});
    world.engine.Step();
    world.input->InjectPointerUp({box.x + box.width * 0.3f, box.center().y});
    world.engine.Step();
    EXPECT_EQ(toggle.value(), 0.0f);
}

struct FieldFixture : ControlsTest {
    InputField& field = UiBuilder::CreateInputField(canvas.transform(), "Email", "Correo", {600, 80});
    std::vector<std::string> ended;
    std::vector<std::string> sent;
    FieldFixture() {
        field.onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        field.onSubmit.AddListener([this](const std::string& t) { sent.push_back(t); });
        world.engine.Step();
    }
    // The world outlives this fixture's members, and tearing it down ends a focused edit.
    ~FieldFixture() override {
        field.onEndEdit.RemoveAllListeners();
        field.onSubmit.RemoveAllListeners();
    }
    void Type(std::string_view text) {
        world.input->InjectText(text);
        world.engine.Step();
    }
    void Press(Key key) {
        world.input->InjectKeyDown(key);
        world.input->InjectKeyUp(key);
        world.engine.Step();
    }
};

using InputFieldTest = FieldFixture;

// The account screens check a field when the player leaves it, so end-of-edit must come exactly
// once per edit, both for Return and for a press elsewhere, and carry the text. Only Return sends: a
// press elsewhere may be on the form's own button, which must not send it a second time.
TEST_F(InputFieldTest, EndsTheEditOnReturnAndOnAPressElsewhere) {
    world.Click(CentreOf(field.gameObject()));
    ASSERT_TRUE(field.isFocused());
    Type("niño@correo.mx");
    Press(Key::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"niño@correo.mx"}));

    world.Click(CentreOf(field.gameObject()));
    Type("otro");  // replaces everything: the whole text is selected on focus
    world.Click({5, 5});
    EXPECT_EQ(ended, (std::vector<std::string>{"niño@correo.mx", "otro"}));
    EXPECT_EQ(field.text(), "otro");
    EXPECT_EQ(sent, (std::vector<std::string>{"niño@correo.mx"}));
}

// A whole edit queued at once (as the automation port types) must act frame by frame: in one frame the
// field would read Return before the text and the click after the keys.
TEST_F(InputFieldTest, QueuedClickTextAndReturnActOneFrameEach) {
    world.Settle();
    const paso::Vector2 at = CentreOf(field.gameObject());
    world.input->InjectPointerMove(at);
    world.input->InjectPointerDown(at);
    world.input->InjectPointerUp(at);
    world.input->InjectFrameBreak();
    world.input->InjectText("ana@correo.mx");
    world.input->InjectFrameBreak();
    world.input->InjectKeyDown(Key::Return);
    world.input->InjectKeyUp(Key::Return);
    world.engine.Step();
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(field.text().empty());
    world.engine.Step();
    EXPECT_EQ(field.text(), "ana@correo.mx");
    EXPECT_TRUE(ended.empty());
    world.engine.Step();
    EXPECT_EQ(ended, (std::vector<std::string>{"ana@correo.mx"}));
}

TEST_F(InputFieldTest, EditsWholeCharactersAndHonoursTheLimit) {
    field.characterLimit = 6;
    field.ActivateInputField();
    Type("añoñ");
    Press(Key::Backspace);  // takes the whole "ñ", not one of its bytes
    EXPECT_EQ(field.text(), "año");
    Press(Key::Left);
    Press(Key::Delete);
    EXPECT_EQ(field.text(), "añ");
    Type("¡¿xyz12");
    EXPECT_EQ(field.text(), "añ¡¿xy");
    Type("\n\t");  // control characters never enter a one-line field
    EXPECT_EQ(field.text(), "añ¡¿xy");
}

TEST_F(InputFieldTest, PasswordModeShowsAsterisksAndKeepsTheText) {
    field.contentType = InputField::ContentType::Password;
    field.ActivateInputField();
    Type("contraseña");
    EXPECT_EQ(field.text(), "contraseña");
    EXPECT_EQ(field.textComponent->text, "**********");
    // Tools read fields through Inspect; a password must not leak there.
    EXPECT_EQ(field.Inspect().find("contrase"), std::string::npos);
}

TEST_F(InputFieldTest, IgnoresTypingWhenNotInteractable) {
    field.SetInteractable(false);
    world.Click(CentreOf(field.gameObject()));
    Type("x");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(field.text(), "");
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheck) {
    GameObject& box =
        UiBuilder::CreateImage(canvas.transform(), "Notifications", Sprite{}, {80, 80}).gameObject();
    Toggle& toggle = box.AddComponent<Toggle>();
    Image& check = UiBuilder::CreateImage(box.transform(), "Check", Sprite{}, {40, 40});
    toggle.graphic = &check;
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    world.engine.Step();
    EXPECT_FALSE(check.enabled());
    world.Click(CentreOf(box));
    world.Click(CentreOf(box));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// A list of items wider than its view: dragging moves it but never past either end, and a drag
// that starts on an item's button does not click the button.
TEST_F(ControlsTest, ScrollListDragsWithinItsEndsAndADragIsNotAClick) {
    GameObject& view = UiBuilder::CreateImage(canvas.transform(), "List", Sprite{}, {800, 200}).gameObject();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.vertical = false;
    GameObject& content = UiBuilder::CreateRect(view.transform(), "Content", {2400, 200}, {}, {0, 0.5f});
    content.GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    scroll.content = content.GetComponent<RectTransform>();
    Button& item = UiBuilder::CreateButton(content.transform(), "Item", "1", {200, 150}, {150, 0});
    item.gameObject().GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
    int clicks = 0;
    item.onClick.AddListener([&] { ++clicks; });
    world.engine.Step();

    const Vector2 start = CentreOf(item.gameObject());
    world.input->InjectPointerDown(start);
    world.input->InjectPointerMove(start + Vector2{-100, 0});
    world.input->InjectPointerMove(start + Vector2{-200, 0});
    world.input->InjectPointerUp(start + Vector2{-200, 0});
    world.engine.Step();
    EXPECT_EQ(clicks, 0);
    // 960×540 is half the reference: 200 screen pixels are 400 canvas units.
    EXPECT_NEAR(scroll.normalizedPosition().x, 400.0f / 1600.0f, 1e-3f);

    world.input->InjectPointerDown(start);
    world.input->InjectPointerMove(start + Vector2{5000, 0});
    world.input->InjectPointerUp(start + Vector2{5000, 0});
    world.engine.Step();
    EXPECT_NEAR(scroll.normalizedPosition().x, 0.0f, 1e-3f);

    world.input->InjectWheel(CentreOf(view), {0, -1000});
    world.engine.Step();
    EXPECT_NEAR(scroll.normalizedPosition().x, 1.0f, 1e-3f);
}

// A finger that lets go while moving flings the list on: it keeps going the same way, slows down
// and stops; a finger that stops before letting go leaves the list where it is; an edge ends a fling.
TEST_F(ControlsTest, ScrollListFlingsOnAfterAMovingReleaseOnly) {
    GameObject& view = UiBuilder::CreateImage(canvas.transform(), "List", Sprite{}, {800, 200}).gameObject();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.vertical = false;
    GameObject& content = UiBuilder::CreateRect(view.transform(), "Content", {8000, 200}, {}, {0, 0.5f});
    content.GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    scroll.content = content.GetComponent<RectTransform>();
    world.engine.Step();
    const Vector2 start = CentreOf(view);
    const auto drag = [&](float perFrame, int frames, int stillFrames) {
        Vector2 at = start;
        world.input->InjectPointerDown(at);
        world.engine.Step();
        for (int i = 0; i < frames; ++i) {
            at = at + Vector2{perFrame, 0};
            world.input->InjectPointerMove(at);
            world.engine.Step();
        }
        world.engine.RunFrames(stillFrames);
        world.input->InjectPointerUp(at);
        world.engine.Step();
    };

    drag(-20, 8, 0);
    const float released = scroll.normalizedPosition().x;
    EXPECT_LT(scroll.velocity().x, 0.0f) << "the content moves left with the finger";
    world.engine.RunFrames(10);
    const float later = scroll.normalizedPosition().x;
    EXPECT_GT(later, released) << "the fling carries the list on";
    world.engine.RunFrames(600);
    EXPECT_EQ(scroll.velocity().x, 0.0f) << "the fling comes to rest";
    const float rest = scroll.normalizedPosition().x;
    world.engine.RunFrames(10);
    EXPECT_EQ(scroll.normalizedPosition().x, rest);

    drag(-20, 8, 30);
    EXPECT_EQ(scroll.velocity().x, 0.0f) << "a finger held still before release does not fling";

    scroll.SetNormalizedPosition({0.99f, 0});
    drag(-40, 4, 0);
    world.engine.RunFrames(30);
    EXPECT_NEAR(scroll.normalizedPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(scroll.velocity().x, 0.0f) << "the right end stops the fling";
}

}  // namespace
}  // namespace paso
