// Large text: every label grows by the text scale where its rectangle has room, shrinks back towards
// its own size where it has not, and the renderer's check names the labels that still do not fit and
// those drawn over each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "UiTestWorld.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace paso {
namespace {

// 1920×1080 is the canvas reference: one canvas unit is one pixel.
struct TextSizeTest : ::testing::Test {
    test::UiTestWorld world{1920, 1080};
    GameObject& canvas = UiBuilder::CreateCanvas(world.engine);

    Text& Label(const std::string& name, const std::string& text, float fontSize, Vector2 size,
                Vector2 at = {}) {
        Text& label = UiBuilder::CreateLabel(canvas.transform(), name, text, fontSize, size, at);
        label.alignment = TextAnchor::MiddleCenter;
        return label;
    }
    Renderer::TextCheck Check() {
        world.engine.Step();
        return world.renderer->CheckTexts();
    }
    static bool Names(const Renderer::TextCheck& check, const std::string& name) {
        return std::any_of(check.overflowing.begin(), check.overflowing.end(),
                           [&](const Renderer::TextOverflow& o) { return o.object->name() == name; });
    }
};

// The fit rule, one label per case, at the large scale with no cap: a label with room takes the whole
// scale; one a little too narrow (a word cannot wrap) lands between its own and the scaled size; a
// wrapping label with room for a second line grows onto it; a label too small even for its own size
// keeps its own size and is named.
TEST_F(TextSizeTest, LabelsGrowAsFarAsTheirRectangleAllows) {
    struct Case {
        const char* name;
        const char* text;
        bool wrap;
        Vector2 size;
        float lowest, highest;
        bool overflows;
    } cases[] = {
        {"Roomy", "Hola", false, {600, 120}, 52.0f, 52.0f, false},
        {"Narrow", "Experiencia", false, {250, 120}, 40.5f, 51.5f, false},
        {"TwoLines", "Pasos por día y más", true, {420, 130}, 52.0f, 52.0f, false},
        {"Tiny", "Experiencia", true, {120, 60}, 40.0f, 40.0f, true},
    };
    float y = 400.0f;
    for (const Case& c : cases) {
        Label(c.name, c.text, 40, c.size, {0, y}).wrap = c.wrap;
        y -= 200.0f;
    }
    world.renderer->SetTextScale(1.3f);
    const Renderer::TextCheck check = Check();
    EXPECT_EQ(check.checked, 4);
    for (const Case& c : cases) {
        const Text* label = world.engine.Find(c.name)->GetComponent<Text>();
        const float shown = world.renderer->ShownFontSize(*label);
        EXPECT_GE(shown, c.lowest) << c.name;
        EXPECT_LE(shown, c.highest) << c.name;
        EXPECT_EQ(Names(check, c.name), c.overflows) << c.name;
    }
    EXPECT_EQ(check.grown, 3);
}

// Normal size leaves every label at its own size; the cap keeps titles as they are and lets smaller
// text grow up to it; switching back to normal applies at once.
TEST_F(TextSizeTest, TheCapKeepsTitlesAndNormalSizeKeepsEverything) {
    const Text& body = Label("Body", "Sigue", 40, {800, 200}, {0, 200});
    const Text& title = Label("Title", "Tienda", 100, {1700, 200}, {0, -200});
    world.renderer->SetTextScale(1.3f, 72.0f);
    EXPECT_EQ(Check().grown, 1);
    EXPECT_FLOAT_EQ(world.renderer->ShownFontSize(body), 52.0f);
    EXPECT_FLOAT_EQ(world.renderer->ShownFontSize(title), 100.0f);
    world.renderer->SetTextScale(1.0f, 72.0f);
    EXPECT_EQ(Check().grown, 0);
    EXPECT_FLOAT_EQ(world.renderer->ShownFontSize(body), 40.0f);
}

// Two labels whose lines are drawn over each other are named as a pair; a shadow under its own text
// and a pop-up's label over the screen behind it (hidden by the pop-up's backdrop) are meant to lie
// there.
TEST_F(TextSizeTest, LabelsDrawnOverEachOtherAreNamed) {
    Label("Upper", "Zona de padres", 60, {900, 60}, {0, 40});
    Label("Lower", "Pasos por día", 60, {900, 60}, {0, -10});
    Label("UpperShadow", "Zona de padres", 60, {900, 60}, {4, 36});
    GameObject& popUp = UiBuilder::CreateStretched(canvas.transform(), "PopUp");
    popUp.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.55f};
    UiBuilder::CreateLabel(popUp.transform(), "Over", "Ajustes", 60, {900, 60}, {0, 40});
    const Renderer::TextCheck check = Check();
    ASSERT_EQ(check.overlapping.size(), 2u);
    for (const auto& [a, b] : check.overlapping) {
        const std::string pair = a->name() + "+" + b->name();
        EXPECT_TRUE(pair == "Upper+Lower" || pair == "Lower+UpperShadow") << pair;
    }
}

}  // namespace
}  // namespace paso
