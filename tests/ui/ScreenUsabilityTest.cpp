// The user-interface behaviours that keep a child from getting stuck, driven as a player drives
// them: taps that land once, fields that keep their text inside, and the keyboard.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

namespace paso {
namespace {

namespace fs = std::filesystem;

// A screenshot read back, for looking at single pixels.
struct Picture {
    explicit Picture(Renderer& renderer) {
        const fs::path file =
            fs::temp_directory_path() / ("paso-usability-" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(renderer.SaveScreenshot(file));
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(raw);
        }
        fs::remove(file);
    }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Sum of the three channels at a pixel (0 black .. 765 white).
    int Brightness(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 3;
        return p[0] + p[1] + p[2];
    }
    // True when some pixel of the box is darker than `below`.
    bool AnyDark(Rect box, int below) const {
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.yMax()); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x) {
                if (x >= 0 && y >= 0 && x < surface->w && y < surface->h && Brightness(x, y) < below)
                    return true;
            }
        }
        return false;
    }

    SDL_Surface* surface = nullptr;
};

struct UsabilityTest : ::testing::Test {
    test::UiTestWorld world{960, 540};
    GameObject& canvas = UiBuilder::CreateCanvas(world.engine);
    GameObject& events = UiBuilder::CreateEventSystem(world.engine);

    Vector2 CentreOf(GameObject& o) { return world.renderer->ScreenRectOf(o)->center(); }
    // With `shift`, Shift is held from before the key until the frame after it.
    void Press(Key key, bool shift = false) {
        if (shift) world.input->InjectKeyDown(Key::LeftShift);
        world.input->InjectKeyDown(key);
        world.input->InjectKeyUp(key);
        world.engine.Step();
        if (shift) {
            world.input->InjectKeyUp(Key::LeftShift);
            world.engine.Step();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.engine.Step();
    }
    EventSystem& eventSystem() { return *events.GetComponent<EventSystem>(); }
    void Pad(ControllerButton b) {
        world.input->InjectControllerButton(b, true);
        world.input->InjectControllerButton(b, false);
        world.engine.Step();
    }
    std::string Selected() {
        GameObject* o = eventSystem().selectedGameObject();
        return o ? o->name() : std::string("none");
    }
};

// Counts the taps its object hears, as a game's card or tab that is not a button does.
struct TapCounter : Component, PointerClickHandler {
    int taps = 0;
    void OnPointerClick(const PointerEventData&) override { ++taps; }
};

// A double tap is two taps about a tenth of a second apart. The first opens a panel whose button
// lies under the same spot: the second tap must not press it, nor press again the button that
// stays (a page turn), while a deliberate tap after the moment lands.
TEST_F(UsabilityTest, TheSecondTapOfADoubleTapDoesNotLandOnWhatTheFirstOpened) {
    Button& next = UiBuilder::CreateButton(canvas.transform(), "Next", "Seguir", {300, 100});
    GameObject& panel = UiBuilder::CreateStretched(canvas.transform(), "Panel");
    panel.AddComponent<Image>();
    Button& ok = UiBuilder::CreateButton(panel.transform(), "Ok", "Vale", {300, 100});
    panel.SetActive(false);
    Button& page = UiBuilder::CreateButton(canvas.transform(), "Page", "Continuar", {200, 80}, {300, 0});
    std::vector<std::string> log;
    next.onClick.AddListener([&] {
        log.push_back("next");
        panel.SetActive(true);
    });
    ok.onClick.AddListener([&] { log.push_back("ok"); });
    page.onClick.AddListener([&] { log.push_back("page"); });
    world.Settle();

    const Vector2 at = CentreOf(next.gameObject());
    world.Tap(at);
    Frames(6);
    world.Tap(at);
    EXPECT_EQ(log, (std::vector<std::string>{"next"})) << "the second tap reached the new panel's button";
    world.Click(at);
    EXPECT_EQ(log, (std::vector<std::string>{"next", "ok"}));

    panel.SetActive(false);
    world.Settle();
    const Vector2 pageAt = CentreOf(page.gameObject());
    world.Tap(pageAt);
    Frames(6);
    world.Tap(pageAt);
    EXPECT_EQ(log.back(), "page");
    EXPECT_EQ(std::count(log.begin(), log.end(), "page"), 1) << "a double tap turned two pages";
    Frames(15);
    world.Tap(pageAt);
    EXPECT_EQ(std::count(log.begin(), log.end(), "page"), 2);
}

// A wall clock that the test moves by hand, as the real one measures frames.
struct HandClock final : Clock {
    double now = 0.0;
    double last = 0.0;
    double NextFrameSeconds() override {
        const double seconds = now - last;
        last = now;
        return seconds;
    }
    void Restart() override { last = now; }
    bool IsVirtual() const override { return false; }
};

// A scene that takes long to build (its pictures made for the first time) must not let the taps
// that queued up meanwhile land on its buttons: a triple tap on the title's play button opened the
// museum that lay under the same spot on the home screen.
TEST(SlowSceneTest, TapsQueuedWhileASceneBuildsDoNotLandOnIt) {
    auto owned = std::make_unique<HandClock>();
    HandClock& clock = *owned;
    test::UiTestWorld world{960, 540, std::move(owned)};
    std::vector<std::string> log;
    world.engine.RegisterScene("Title", [&log](Engine& e) {
        GameObject& canvas = UiBuilder::CreateCanvas(e);
        UiBuilder::CreateEventSystem(e);
        Button& play = UiBuilder::CreateButton(canvas.transform(), "Play", "Jugar", {300, 100});
        play.onClick.AddListener([&log, &e] {
            log.push_back("play");
            e.LoadScene("Home");
        });
    });
    world.engine.RegisterScene("Home", [&log, &clock](Engine& e) {
        GameObject& canvas = UiBuilder::CreateCanvas(e);
        UiBuilder::CreateEventSystem(e);
        Button& museum = UiBuilder::CreateButton(canvas.transform(), "Museum", "Museo", {300, 100});
        museum.onClick.AddListener([&log] { log.push_back("museum"); });
        clock.now += 0.4;
    });
    world.engine.LoadSceneNow("Title");
    for (int i = 0; i < 30; ++i) {
        clock.now += 1.0 / 60.0;
        world.engine.Step();
    }
    const Vector2 at = world.renderer->ScreenRectOf(*world.engine.Find("Canvas/Play"))->center();
    clock.now += 1.0 / 60.0;
    world.Tap(at);
    clock.now += 1.0 / 60.0;
    world.Tap(at);
    EXPECT_EQ(log, (std::vector<std::string>{"play"}))
        << "a tap from before the home screen was shown pressed it";
}

// A press counts only for the button it began on while that button was shown and usable: one
// that disappears under the finger, or becomes usable while held, takes no click, and neither does
// the button that takes its place.
TEST_F(UsabilityTest, APressCountsOnlyForTheButtonItBeganOnWhileUsable) {
    Button& first = UiBuilder::CreateButton(canvas.transform(), "First", "Uno", {300, 100});
    Button& second = UiBuilder::CreateButton(canvas.transform(), "Second", "Dos", {300, 100});
    second.gameObject().SetActive(false);
    int clicks = 0;
    first.onClick.AddListener([&] { ++clicks; });
    second.onClick.AddListener([&] { ++clicks; });
    world.Settle();
    const Vector2 at = CentreOf(first.gameObject());

    world.input->InjectPointerMove(at);
    world.input->InjectPointerDown(at);
    world.engine.Step();
    first.gameObject().SetActive(false);
    second.gameObject().SetActive(true);
    world.Settle();
    world.input->InjectPointerUp(at);
    world.engine.Step();
    EXPECT_EQ(clicks, 0) << "a press that began on a hidden button clicked";

    second.SetInteractable(false);
    world.input->InjectPointerDown(at);
    world.engine.Step();
    second.SetInteractable(true);
    world.Settle();
    world.input->InjectPointerUp(at);
    world.engine.Step();
    EXPECT_EQ(clicks, 0) << "a press that began while the button was not usable clicked";

    world.Click(at);
    EXPECT_EQ(clicks, 1);
}

// An 84-character name in a field: the text stays inside the field's box, and while typing the
// end of it (where the caret is) is what shows. Leaving the field shows its beginning again.
TEST_F(UsabilityTest, ALongTextStaysInsideItsFieldAndTheCaretStaysInView) {
    UiBuilder::CreateStretched(canvas.transform(), "Page").AddComponent<Image>().raycastTarget = false;
    InputField& field = UiBuilder::CreateInputField(canvas.transform(), "Name", "Tu nombre", {600, 80});
    world.Settle();
    const Rect box = *world.renderer->ScreenRectOf(field.gameObject());
    world.Click(box.center());
    const std::string name(84, 'M');
    world.input->InjectText(name);
    world.engine.Step();
    ASSERT_EQ(field.text(), name);
    ASSERT_EQ(field.caretPosition(), 84);
    EXPECT_GT(field.scrollOffset(), 0.0f);

    const Picture shot(*world.renderer);
    ASSERT_NE(shot.surface, nullptr);
    // The page behind is white: dark letters beside the field would be text that ran out of it.
    const Rect right{box.xMax() + 30, box.y + box.height * 0.3f, 120, box.height * 0.4f};
    EXPECT_FALSE(shot.AnyDark(right, 300)) << "the text runs past the field's right edge";
    // The letters reach the inner right edge: the end of the text (and the caret) is in view.
    const Rect innerEnd{box.xMax() - box.height * 0.3f - 40, box.y + box.height * 0.25f, 30,
                        box.height * 0.5f};
    EXPECT_TRUE(shot.AnyDark(innerEnd, 300)) << "the end of the text is out of sight";

    Press(Key::Home);
    EXPECT_EQ(field.scrollOffset(), 0.0f);
    Press(Key::End);
    EXPECT_GT(field.scrollOffset(), 0.0f);
    Press(Key::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(field.scrollOffset(), 0.0f);
}

// A child types a name with accents and emoji: the letters the field's font draws go in, the
// emoji (which it would draw as empty boxes, here and on every screen that shows the name) do not.
TEST_F(UsabilityTest, AFieldTakesTheLettersItsFontDrawsAndLeavesOutWhatWouldShowAsBoxes) {
    InputField& field = UiBuilder::CreateInputField(canvas.transform(), "Name", "Tu nombre", {600, 80});
    world.Settle();
    world.Click(world.renderer->ScreenRectOf(field.gameObject())->center());
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Lía Ñandú", "Lía Ñandú"},
        {"Lía \U0001F984\U0001F31F", "Lía "},
        {"\U0001F984", ""},
    };
    for (const auto& c : cases) {
        field.SetText("");
        world.input->InjectText(c.typed);
        world.engine.Step();
        EXPECT_EQ(field.text(), c.kept) << c.typed;
    }
}

// A form panel over a screen: Tab walks the panel's fields and buttons in reading order (rows
// from the top, left to right), skips what is disabled, never reaches the screen behind, and
// wraps; Shift+Tab walks back.
TEST_F(UsabilityTest, TabWalksTheFrontPanelInReadingOrder) {
    UiBuilder::CreateButton(canvas.transform(), "Behind", "Detrás", {300, 100}, {0, 200});
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Form");
    root.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
    auto& panel = root.AddComponent<Panel>();
    Transform& form = root.transform();
    // Built out of order on purpose: the order comes from where they stand.
    Button& create = UiBuilder::CreateButton(form, "Create", "Crear", {260, 90}, {-200, -250});
    Button& back = UiBuilder::CreateButton(form, "Back", "Volver", {260, 90}, {200, -250});
    InputField& email = UiBuilder::CreateInputField(form, "Email", "Correo", {600, 80}, {0, 50});
    InputField& name = UiBuilder::CreateInputField(form, "Name", "Nombre", {600, 80}, {0, 200});
    Button& off = UiBuilder::CreateButton(form, "Off", "No", {200, 80}, {0, -100});
    off.SetInteractable(false);
    panel.mainButton = create;
    world.Settle();

    std::vector<std::string> order;
    for (Selectable* s : eventSystem().FocusOrder()) order.push_back(s->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Name", "Email", "Create", "Back"}));

    Press(Key::Tab);
    EXPECT_EQ(eventSystem().selectedGameObject(), &name.gameObject());
    EXPECT_TRUE(name.isFocused()) << "a field that takes the focus takes the typing";
    world.input->InjectText("Ana");
    world.engine.Step();
    Press(Key::Tab);
    EXPECT_EQ(name.text(), "Ana");
    EXPECT_FALSE(name.isFocused());
    EXPECT_TRUE(email.isFocused());
    Press(Key::Tab);
    Press(Key::Tab);
    EXPECT_EQ(eventSystem().selectedGameObject(), &back.gameObject());
    EXPECT_TRUE(eventSystem().focusVisible());
    Press(Key::Tab);
    EXPECT_EQ(eventSystem().selectedGameObject(), &name.gameObject()) << "Tab wraps to the first control";
    Press(Key::Tab, true);
    EXPECT_EQ(eventSystem().selectedGameObject(), &back.gameObject()) << "Shift+Tab walks back";
    Press(Key::Tab, true);
    EXPECT_EQ(eventSystem().selectedGameObject(), &create.gameObject());
}

// Return presses the front panel's main button, or the button the keyboard is on; inside a field
// it only ends the edit (which checks the field), so a second Return sends the form.
TEST_F(UsabilityTest, ReturnPressesTheMainButtonOnceTheFieldIsDone) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Login");
    auto& panel = root.AddComponent<Panel>();
    InputField& email = UiBuilder::CreateInputField(root.transform(), "Email", "Correo", {600, 80}, {0, 100});
    Button& enter = UiBuilder::CreateButton(root.transform(), "Enter", "Entrar", {260, 90}, {-200, -100});
    Button& create =
        UiBuilder::CreateButton(root.transform(), "Create", "Crear cuenta", {260, 90}, {200, -100});
    panel.mainButton = enter;
    std::vector<std::string> log;
    email.onEndEdit.AddListener([&](const std::string& t) { log.push_back("checked " + t); });
    enter.onClick.AddListener([&] { log.push_back("enter"); });
    create.onClick.AddListener([&] { log.push_back("create"); });
    world.Settle();

    world.Click(CentreOf(email.gameObject()));
    world.input->InjectText("ana@correo.mx");
    world.engine.Step();
    Press(Key::Return);
    EXPECT_EQ(log, (std::vector<std::string>{"checked ana@correo.mx"}));
    Press(Key::Return);
    EXPECT_EQ(log, (std::vector<std::string>{"checked ana@correo.mx", "enter"}));
    // Held down, the key does not press again and again: the button takes one press per moment.
    Press(Key::Return);
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter"), 1);

    Frames(15);
    Press(Key::Tab);
    Press(Key::Tab);
    Press(Key::Tab);
    ASSERT_EQ(eventSystem().selectedGameObject(), &create.gameObject());
    Press(Key::Return);
    EXPECT_EQ(log.back(), "create");
}

// Escape closes the front pop-up through its cancel button, then goes back on the panel behind it;
// a pop-up that has just appeared ignores it for a moment like a tap.
TEST_F(UsabilityTest, EscapeClosesTheFrontPopUpThenGoesBack) {
    GameObject& screen = UiBuilder::CreateStretched(canvas.transform(), "Recover");
    auto& recover = screen.AddComponent<Panel>();
    Button& back = UiBuilder::CreateButton(screen.transform(), "Back", "Volver", {260, 90}, {0, -200});
    recover.cancelButton = back;
    GameObject& warning = UiBuilder::CreateStretched(screen.transform(), "Warning");
    warning.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
    auto& popUp = warning.AddComponent<Panel>();
    Button& okay = UiBuilder::CreateButton(warning.transform(), "Ok", "Vale", {260, 90});
    popUp.cancelButton = okay;
    popUp.mainButton = okay;
    std::vector<std::string> log;
    okay.onClick.AddListener([&] {
        log.push_back("warning closed");
        warning.SetActive(false);
    });
    back.onClick.AddListener([&] { log.push_back("back"); });
    world.Settle();

    EXPECT_EQ(eventSystem().FrontPanel(), &popUp);
    Press(Key::Escape);
    EXPECT_EQ(log, (std::vector<std::string>{"warning closed"}));
    EXPECT_EQ(eventSystem().FrontPanel(), &recover);
    Press(Key::Escape);
    EXPECT_EQ(log, (std::vector<std::string>{"warning closed", "back"}));

    warning.SetActive(true);
    world.engine.Step();
    Press(Key::Escape);
    EXPECT_EQ(log.size(), 2u) << "a pop-up that just appeared was closed by a key meant for what was there";
    Frames(15);
    Press(Key::Escape);
    EXPECT_EQ(log.back(), "warning closed");
}

// A check box with its words beside it: a tap on the words flips it too, and Space flips it when
// the keyboard is on it.
TEST_F(UsabilityTest, ACheckBoxFlipsFromItsWordsAndFromTheKeyboard) {
    GameObject& row = UiBuilder::CreateRect(canvas.transform(), "Accept", {700, 100});
    row.AddComponent<Image>().color = Color{1, 1, 1, 0};
    auto& toggle = row.AddComponent<Toggle>();
    Image& box = UiBuilder::CreateImage(row.transform(), "Box", Sprite{}, {80, 80}, {-300, 0});
    box.raycastTarget = false;
    Text& words = UiBuilder::CreateLabel(row.transform(), "Label", "Acepto los términos y condiciones", 36,
                                         {560, 90}, {50, 0});
    world.Settle();
    world.Click(CentreOf(words.gameObject()));
    EXPECT_TRUE(toggle.isOn());
    Press(Key::Tab);
    Frames(15);
    Press(Key::Space);
    EXPECT_FALSE(toggle.isOn());
}

// A controller or the arrows walk a grid of buttons: the first press only shows the focus, on the
// panel's main button; each direction goes to the nearest control straight that way, past hidden and
// disabled ones, stays at the edges, and never leaves the front panel for the screen behind it.
TEST_F(UsabilityTest, ArrowsAndThePadMoveTheFocusToTheNeighbourInThatDirection) {
    UiBuilder::CreateButton(canvas.transform(), "Behind", "Detrás", {200, 100}, {-700, 200});
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Grid");
    auto& panel = root.AddComponent<Panel>();
    const char* names[3][3] = {{"A", "B", "C"}, {"D", "E", "F"}, {"G", "H", "I"}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            UiBuilder::CreateButton(
                root.transform(), names[row][column], names[row][column], {200, 100},
                {-300.0f + 300.0f * static_cast<float>(column), 200.0f - 200.0f * static_cast<float>(row)});
        }
    }
    UiBuilder::CreateButton(root.transform(), "Far", "Lejos", {200, 100}, {0, -400});
    UiBuilder::CreateButton(root.transform(), "FarRight", "Lejos", {200, 100}, {600, 0});
    const auto find = [&](const char* name) { return root.transform().Find(name); };
    find("H")->gameObject().SetActive(false);
    find("F")->gameObject().GetComponent<Button>()->SetInteractable(false);
    panel.mainButton = find("E")->gameObject().GetComponent<Button>();
    world.Settle();

    const auto pad = [&](ControllerButton b) {
        world.input->InjectControllerButton(b, true);
        world.input->InjectControllerButton(b, false);
        world.engine.Step();
    };
    const auto selected = [&] {
        GameObject* o = eventSystem().selectedGameObject();
        return o ? o->name() : std::string("none");
    };
    EXPECT_FALSE(eventSystem().focusVisible());
    Press(Key::Left);
    EXPECT_EQ(selected(), "E") << "the first press shows the focus where Return would press";
    EXPECT_TRUE(eventSystem().focusVisible());

    const struct {
        const char* from;
        Key key;
        ControllerButton button;
        const char* to;
    } cases[] = {
        {"E", Key::Up, ControllerButton::DpadUp, "B"},
        {"E", Key::Left, ControllerButton::DpadLeft, "D"},
        {"E", Key::Down, ControllerButton::DpadDown, "Far"},
        {"E", Key::Right, ControllerButton::DpadRight, "FarRight"},
        {"B", Key::Right, ControllerButton::DpadRight, "C"},
        {"G", Key::Up, ControllerButton::DpadUp, "D"},
        {"G", Key::Right, ControllerButton::DpadRight, "I"},
        {"A", Key::Up, ControllerButton::DpadUp, "A"},
        {"A", Key::Left, ControllerButton::DpadLeft, "A"},
        {"D", Key::Left, ControllerButton::DpadLeft, "D"},
        {"Far", Key::Down, ControllerButton::DpadDown, "Far"},
        {"FarRight", Key::Right, ControllerButton::DpadRight, "FarRight"},
        {"C", Key::Down, ControllerButton::DpadDown, "I"},
    };
    for (const auto& c : cases) {
        for (bool usePad : {false, true}) {
            eventSystem().SetSelectedGameObject(&find(c.from)->gameObject());
            usePad ? pad(c.button) : Press(c.key);
            EXPECT_EQ(selected(), c.to) << c.from << (usePad ? " pad " : " key ") << static_cast<int>(c.key);
        }
    }
}

// A left-aligned column of rows, as the settings pop-up has: a short switch between two long sliders
// is the next row down and up, not skipped for the long one whose centre lines up better.
TEST_F(UsabilityTest, TheFocusWalksALeftAlignedColumnOfLongAndShortRows) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Column");
    auto& panel = root.AddComponent<Panel>();
    const struct {
        const char* name;
        float width;
    } rows[] = {{"Long1", 560}, {"Short", 200}, {"Long2", 560}, {"Short2", 200}};
    float y = 200;
    for (const auto& row : rows) {
        UiBuilder::CreateButton(root.transform(), row.name, row.name, {row.width, 56}, {row.width / 2, y});
        y -= 80;
    }
    panel.mainButton = root.transform().Find("Long1")->gameObject().GetComponent<Button>();
    world.Settle();
    Press(Key::Down);
    const auto selected = [&] {
        GameObject* o = eventSystem().selectedGameObject();
        return o ? o->name() : std::string("none");
    };
    ASSERT_EQ(selected(), "Long1");
    for (const char* next : {"Short", "Long2", "Short2"}) {
        Press(Key::Down);
        EXPECT_EQ(selected(), next) << "down";
    }
    for (const char* next : {"Long2", "Short", "Long1"}) {
        Press(Key::Up);
        EXPECT_EQ(selected(), next) << "up";
    }
}

// A controller's A presses what the focus is on, or the main button when nothing is chosen; B presses
// the cancel button once, also when the cancel button answers B by a shortcut of its own.
TEST_F(UsabilityTest, PadAPressesTheFocusAndPadBGoesBack) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Ask");
    auto& panel = root.AddComponent<Panel>();
    Button& yes = UiBuilder::CreateButton(root.transform(), "Yes", "Sí", {260, 90}, {-200, 0});
    Button& no = UiBuilder::CreateButton(root.transform(), "No", "No", {260, 90}, {200, 0});
    panel.mainButton = yes;
    panel.cancelButton = no;
    std::vector<std::string> log;
    yes.onClick.AddListener([&] { log.push_back("yes"); });
    no.onClick.AddListener([&] { log.push_back("no"); });
    world.Settle();
    const auto pad = [&](ControllerButton b) {
        world.input->InjectControllerButton(b, true);
        world.input->InjectControllerButton(b, false);
        world.engine.Step();
        Frames(20);
    };

    pad(ControllerButton::A);
    EXPECT_EQ(log, (std::vector<std::string>{"yes"}));
    pad(ControllerButton::DpadRight);
    pad(ControllerButton::DpadRight);
    ASSERT_EQ(eventSystem().selectedGameObject(), &no.gameObject());
    pad(ControllerButton::A);
    EXPECT_EQ(log.back(), "no");
    pad(ControllerButton::DpadLeft);
    pad(ControllerButton::B);
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "no", "no"})) << "B goes back wherever the focus is";
    // Where B belongs to the game, only Escape goes back.
    panel.controllerBackCancels = false;
    pad(ControllerButton::B);
    EXPECT_EQ(log.size(), 3u) << "B left to the game";
    Press(Key::Escape);
    Frames(20);
    EXPECT_EQ(log.size(), 4u) << "Escape still goes back";
    panel.controllerBackCancels = true;
    log.pop_back();
    no.gameObject().AddComponent<ButtonShortcut>().buttonNames = {"Back"};
    pad(ControllerButton::B);
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "no", "no", "no"})) << "one B, one press";
}

// The left stick pushed over to a side holds that d-pad direction until it comes back near the
// middle: one push moves the focus one step, however long it rests at the edge or trembles there.
TEST_F(UsabilityTest, TheLeftStickStepsTheFocusOncePerPush) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Row");
    root.AddComponent<Panel>();
    for (int i = 0; i < 4; ++i) {
        UiBuilder::CreateButton(root.transform(), "B" + std::to_string(i), "·", {150, 90},
                                {-450.0f + 300.0f * static_cast<float>(i), 0});
    }
    world.Settle();
    const auto stick = [&](float x) {
        world.input->InjectLeftStick({x, 0.1f});
        world.engine.Step();
    };
    stick(0.9f);
    ASSERT_NE(eventSystem().selectedGameObject(), nullptr);
    EXPECT_EQ(eventSystem().selectedGameObject()->name(), "B0");
    for (float x : {0.0f, 0.9f, 0.5f, 0.95f, 0.4f, 1.0f}) stick(x);
    EXPECT_EQ(eventSystem().selectedGameObject()->name(), "B1") << "a trembling stick stepped more than once";
    for (float x : {0.2f, 0.8f, 0.0f, -0.8f, 0.0f, -0.8f}) stick(x);
    EXPECT_EQ(eventSystem().selectedGameObject()->name(), "B0");
    EXPECT_FALSE(world.input->GetControllerButton(ControllerButton::DpadRight));
}

// The highlight is drawn around the control the keyboard or controller is on, follows it when it
// moves, and is not drawn while only the pointer has been used.
TEST_F(UsabilityTest, TheFocusHighlightFollowsTheFocus) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Pair");
    root.AddComponent<Panel>();
    Button& left = UiBuilder::CreateButton(root.transform(), "Left", "Uno", {300, 120}, {-400, 0});
    Button& right = UiBuilder::CreateButton(root.transform(), "Right", "Dos", {300, 120}, {400, 0});
    world.Settle();
    // Bright yellow just outside the button's left edge, where the ring lies.
    const auto ringed = [&](Button& b) {
        const Rect r = *world.renderer->ScreenRectOf(b.gameObject());
        Picture picture(*world.renderer);
        for (int x = static_cast<int>(r.x) - 16; x < static_cast<int>(r.x) - 2; ++x) {
            const auto* p = static_cast<const Uint8*>(picture.surface->pixels) +
                            static_cast<int>(r.center().y) * picture.surface->pitch + x * 3;
            if (p[0] > 200 && p[1] > 170 && p[2] < 90) return true;
        }
        return false;
    };
    EXPECT_FALSE(ringed(left));
    EXPECT_FALSE(ringed(right));
    Press(Key::Right);
    EXPECT_TRUE(ringed(left));
    EXPECT_FALSE(ringed(right));
    Press(Key::Right);
    EXPECT_FALSE(ringed(left));
    EXPECT_TRUE(ringed(right));
    world.Click(CentreOf(left.gameObject()));
    EXPECT_FALSE(ringed(left)) << "a tap hides the keyboard's highlight";
    EXPECT_FALSE(ringed(right));
}

// A pop-up opened from the keyboard: the ring does not stay on the control behind it, the first arrow
// shows it on the pop-up's main button, and when the pop-up closes the ring is back where it was.
TEST_F(UsabilityTest, APopUpTakesTheRingAndGivesItBackWhenItCloses) {
    GameObject& screen = UiBuilder::CreateStretched(canvas.transform(), "Home");
    screen.AddComponent<Panel>();
    Button& gear = UiBuilder::CreateButton(screen.transform(), "Gear", "Ajustes", {200, 90}, {-300, 0});
    UiBuilder::CreateButton(screen.transform(), "Shop", "Tienda", {200, 90}, {300, 0});
    GameObject& settings = UiBuilder::CreateStretched(screen.transform(), "Settings");
    settings.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
    auto& popUp = settings.AddComponent<Panel>();
    Button& close = UiBuilder::CreateButton(settings.transform(), "Close", "Cerrar", {200, 90}, {0, 100});
    UiBuilder::CreateButton(settings.transform(), "Music", "Musica", {200, 90}, {0, -100});
    popUp.mainButton = close;
    popUp.cancelButton = close;
    settings.SetActive(false);
    gear.onClick.AddListener([&] { settings.SetActive(true); });
    close.onClick.AddListener([&] { settings.SetActive(false); });
    world.Settle();

    Press(Key::Right);
    ASSERT_EQ(Selected(), "Gear");
    Press(Key::Return);
    EXPECT_FALSE(eventSystem().focusVisible()) << "the ring stayed on the button behind the pop-up";
    Frames(15);
    Press(Key::Down);
    EXPECT_EQ(Selected(), "Close");
    EXPECT_TRUE(eventSystem().focusVisible());
    Press(Key::Down);
    EXPECT_EQ(Selected(), "Music");
    Press(Key::Escape);
    ASSERT_FALSE(settings.activeSelf());
    world.engine.Step();
    EXPECT_EQ(Selected(), "Gear");
    EXPECT_TRUE(eventSystem().focusVisible());

    // Closed by a tap, the pop-up gives nothing back: a tap hides the ring.
    Frames(15);
    Press(Key::Return);
    Frames(15);
    world.Click(CentreOf(close.gameObject()));
    world.engine.Step();
    EXPECT_FALSE(eventSystem().focusVisible());
}

// Some cards and tabs take taps without being buttons: with a Selectable beside their handler the
// focus reaches them, and A, Return or Space is a tap on them that every click handler of the object
// hears (a button's click sound too), once per moment like a tap.
TEST_F(UsabilityTest, APressFromTheKeysIsATapThatEveryClickHandlerHears) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Cards");
    root.AddComponent<Panel>();
    GameObject& card =
        UiBuilder::CreateImage(root.transform(), "Card", Sprite{}, {300, 300}, {-300, 0}).gameObject();
    auto& cardTaps = card.AddComponent<TapCounter>();
    card.AddComponent<Selectable>();
    Button& button = UiBuilder::CreateButton(root.transform(), "Button", "Vale", {300, 120}, {300, 0});
    auto& sound = button.gameObject().AddComponent<TapCounter>();
    int presses = 0;
    button.onClick.AddListener([&] { ++presses; });
    world.Settle();

    Pad(ControllerButton::DpadRight);
    ASSERT_EQ(Selected(), "Card") << "the first press shows the focus on the first control";
    Pad(ControllerButton::A);
    EXPECT_EQ(cardTaps.taps, 1);
    Press(Key::Return);
    EXPECT_EQ(cardTaps.taps, 1) << "a second press at once is the second tap of a double tap";
    Frames(20);
    Press(Key::Space);
    EXPECT_EQ(cardTaps.taps, 2);
    Pad(ControllerButton::DpadRight);
    ASSERT_EQ(Selected(), "Button");
    Press(Key::Return);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(sound.taps, 1) << "the button's other click handler hears the press too";
}

// A with nothing chosen on a card whose main button is hidden now (a message that offers other
// choices) shows where the focus starts instead of doing nothing, and Tab, the arrows and A leave
// the buttons of a screen whose arrows and A are the game's.
TEST_F(UsabilityTest, AShowsTheFocusWhereNothingIsMainAndTabLeavesAGameScreenAlone) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Message");
    auto& panel = root.AddComponent<Panel>();
    Button& retry = UiBuilder::CreateButton(root.transform(), "Retry", "Otra vez", {300, 120}, {0, 0});
    retry.gameObject().SetActive(false);
    panel.mainButton = retry;
    UiBuilder::CreateButton(root.transform(), "First", "Uno", {300, 120}, {0, 150});
    UiBuilder::CreateButton(root.transform(), "Second", "Dos", {300, 120}, {0, -150});
    world.Settle();
    Pad(ControllerButton::A);
    EXPECT_EQ(Selected(), "First");
    EXPECT_TRUE(eventSystem().focusVisible());

    eventSystem().SetSelectedGameObject(nullptr);
    panel.directionalFocus = false;
    for (Key key : {Key::Tab, Key::Down, Key::Return}) {
        Press(key);
        EXPECT_EQ(Selected(), "none") << "key " << static_cast<int>(key);
    }
    Pad(ControllerButton::A);
    EXPECT_EQ(Selected(), "none") << "a jump must not put the focus on a button the next jump presses";
}

// A form with a controller: the d-pad goes from field to field (a controller types nothing), and so
// do the up and down arrows; left and right stay the field's caret keys.
TEST_F(UsabilityTest, UpDownAndThePadLeaveAFieldBeingTypedInto) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Form");
    root.AddComponent<Panel>();
    InputField& name = UiBuilder::CreateInputField(root.transform(), "Name", "Nombre", {600, 80}, {0, 200});
    InputField& email = UiBuilder::CreateInputField(root.transform(), "Email", "Correo", {600, 80}, {0, 50});
    UiBuilder::CreateButton(root.transform(), "Create", "Crear", {260, 90}, {0, -150});
    world.Settle();

    world.Click(CentreOf(name.gameObject()));
    world.input->InjectText("Ana");
    world.engine.Step();
    Press(Key::Left);
    EXPECT_TRUE(name.isFocused());
    EXPECT_EQ(name.caretPosition(), 2) << "left moves the caret inside the field";
    Press(Key::Down);
    EXPECT_EQ(Selected(), "Email");
    EXPECT_FALSE(name.isFocused());
    EXPECT_EQ(name.text(), "Ana");
    EXPECT_TRUE(email.isFocused());
    Pad(ControllerButton::DpadDown);
    EXPECT_EQ(Selected(), "Create");
    EXPECT_FALSE(email.isFocused());
    Press(Key::Up);
    Press(Key::Up);
    EXPECT_EQ(Selected(), "Name");
}

// The focus reaches what a tap could: a list's entries scrolled out of its view (the focus scrolls
// each in whole), but not a button slid off the screen, one that a panel drawn later covers, or one
// whose taps a lock over it takes.
TEST_F(UsabilityTest, TheFocusReachesWhatATapCouldAndScrollsAListToIt) {
    GameObject& root = UiBuilder::CreateStretched(canvas.transform(), "Shop");
    root.AddComponent<Panel>();
    GameObject& view = UiBuilder::CreateImage(root.transform(), "List", Sprite{}, {800, 300}).gameObject();
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.vertical = false;
    GameObject& content = UiBuilder::CreateRect(view.transform(), "Content", {2400, 300}, {}, {0, 0.5f});
    content.GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    scroll.content = content.GetComponent<RectTransform>();
    for (int i = 0; i < 6; ++i) {
        GameObject& card = UiBuilder::CreateRect(content.transform(), "Card" + std::to_string(i), {300, 280},
                                                 {200.0f + 400.0f * static_cast<float>(i), 0}, {0, 0.5f});
        UiBuilder::CreateButton(card.transform(), "Buy", "Comprar", {200, 80}, {0, -80});
    }
    // Closed by an adult: a lock over the button takes its taps, so the keys must not get past it.
    Button& quiz = UiBuilder::CreateButton(root.transform(), "Quiz", "Preguntas", {200, 100}, {-600, 400});
    Button& lock = UiBuilder::CreateButton(quiz.transform(), "Lock", "", {200, 100});
    int opened = 0, hints = 0;
    quiz.onClick.AddListener([&] { ++opened; });
    lock.onClick.AddListener([&] { ++hints; });
    UiBuilder::CreateButton(root.transform(), "Gone", "Fuera", {200, 100}, {3000, 0});
    UiBuilder::CreateButton(root.transform(), "Under", "Debajo", {200, 100}, {0, -400});
    UiBuilder::CreateImage(root.transform(), "Cover", Sprite{}, {400, 200}, {0, -400});
    world.Settle();

    std::vector<std::string> order;
    for (Selectable* s : eventSystem().FocusOrder())
        order.push_back(s->transform().parent()->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Quiz", "Card0", "Card1", "Card2", "Card3", "Card4", "Card5"}))
        << "the lock (inside the quiz button) and every entry of the list, and neither the button off the "
           "screen nor the covered one";
    Press(Key::Tab);
    ASSERT_EQ(Selected(), "Lock");
    Press(Key::Return);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(opened, 0) << "the keys got past the lock";
    eventSystem().SetSelectedGameObject(&content.transform().Find("Card0")->Find("Buy")->gameObject());

    const Rect list = *world.renderer->ScreenRectOf(view);
    for (int i = 1; i < 6; ++i) {
        Pad(ControllerButton::DpadRight);
        world.engine.Step();
        GameObject& card = eventSystem().selectedGameObject()->transform().parent()->gameObject();
        ASSERT_EQ(card.name(), "Card" + std::to_string(i));
        const Rect box = *world.renderer->ScreenRectOf(card);
        EXPECT_GE(box.x, list.x - 0.5f) << card.name() << " is scrolled into view whole";
        EXPECT_LE(box.xMax(), list.xMax() + 0.5f) << card.name();
    }
    Pad(ControllerButton::DpadLeft);
    Pad(ControllerButton::DpadLeft);
    Pad(ControllerButton::DpadLeft);
    world.engine.Step();
    const Rect card2 = *world.renderer->ScreenRectOf(content.transform().Find("Card2")->gameObject());
    EXPECT_NEAR(card2.x, list.x, 0.5f) << "back to the left, the list scrolls only as far as it must";
}

}  // namespace
}  // namespace paso
