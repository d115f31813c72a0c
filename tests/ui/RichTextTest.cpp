/*
 * Checks how marked-up text becomes styled runs, and the UTF-8 helpers for counting, indexing,
 * changing case and decoding. The parsing test compares whole run lists, so a case fixes where the
 * text splits as well as how each piece looks. Unknown or malformed tags are expected to survive
 * as visible text, while stray closing tags of known kinds vanish.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Utf8.h"

namespace paso {
namespace {

// The defaults describe untagged text: not bold, no colour of its own, full size. An absent colour
// is distinct from white, which a run gets only from a tag.
TextRun MakeRun(std::string text, bool bold = false, std::optional<Color> color = std::nullopt,
                float size = 1.0f) {
    TextRun r;
    r.text = std::move(text);
    r.bold = bold;
    r.color = color;
    r.sizeScale = size;
    return r;
}

constexpr Color kWhite = Color::White();
// Alpha 128 is hex 80, so this equals the colour written as #FF000080 in the markup.
constexpr Color kHalfRed = Color::FromBytes(255, 0, 0, 128);

// The texts the screens use, and the malformed ones they could produce by mistake.
TEST(RichTextTest, ParsesTheTagsIntoRuns) {
    const struct {
        const char* name;
        std::string markup;
        // Neighbouring text of one style is expected as a single run, and empty markup as no runs
        // at all.
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", "Energía", {MakeRun("Energía")}},
        {"empty", "", {}},
        {"bold", "a<b>b</b>c", {MakeRun("a"), MakeRun("b", true), MakeRun("c")}},
        {"uppercase with Spanish letters", "<uppercase>niño añejo ü</uppercase>", {MakeRun("NIÑO AÑEJO Ü")}},
        {"boss caption",
         "<b><uppercase>vivired</uppercase></b>   12 / 50",
         {MakeRun("VIVIRED", true), MakeRun("   12 / 50")}},
        {"colour RGB", "<color=#FFFFFF>x</color>", {MakeRun("x", false, kWhite)}},
        {"colour RGBA", "<color=#FF000080>x</color>y", {MakeRun("x", false, kHalfRed), MakeRun("y")}},
        {"nested colours restore the outer",
         "<color=#FFFFFF>a<color=#FF000080>b</color>c</color>",
         {MakeRun("a", false, kWhite), MakeRun("b", false, kHalfRed), MakeRun("c", false, kWhite)}},
        {"size percent", "a<size=50%>b</size>", {MakeRun("a"), MakeRun("b", false, std::nullopt, 0.5f)}},
        // The map pop-up's description: an unclosed size and a stray closing font tag.
        {"pop-up description",
         "<uppercase>Estas listo<size=100%></font></uppercase>",
         {MakeRun("ESTAS LISTO")}},
        {"unknown tag stays visible", "<i>x</i>", {MakeRun("<i>x</i>")}},
        {"bad colour stays visible", "<color=#GG0000>x</color>", {MakeRun("<color=#GG0000>x")}},
        {"size without percent stays visible", "<size=20>x", {MakeRun("<size=20>x")}},
        {"lone angle brackets", "3 < 4 > 2", {MakeRun("3 < 4 > 2")}},
        {"unterminated tag", "a <b", {MakeRun("a <b")}},
        {"stray closing bold", "</b>a", {MakeRun("a")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RichText::Parse(c.markup), c.runs) << c.name;
    }
}

TEST(RichTextTest, PlainTextDropsOnlyKnownTags) {
    // The uppercase tag is removed without being applied, so the letters stay small here, whereas
    // Parse capitalises them.
    EXPECT_EQ(RichText::PlainText("<color=#FFFFFF><uppercase>nivel 3</uppercase></color>"), "nivel 3");
    EXPECT_EQ(RichText::PlainText("<i>x</i></font>"), "<i>x</i>");
}

TEST(Utf8Test, CountsAndUppercasesCodePoints) {
    // Seven code points but ten bytes, since ¡, Ñ and ú take two each.
    EXPECT_EQ(Utf8::Length("¡Ñandú!"), 7u);
    EXPECT_EQ(Utf8::ByteOffset("ñx", 1), 2u);
    // The ÷ sits among the accented small letters in Latin-1, where subtracting 32 from each would
    // turn it into ×.
    EXPECT_EQ(Utf8::ToUpper("áéíóúñü ÷ abc"), "ÁÉÍÓÚÑÜ ÷ ABC");
    // A cut multi-byte sequence decodes as a replacement character instead of reading past the end.
    EXPECT_EQ(Utf8::Decode(std::string("a\xC3", 2)), (std::vector<char32_t>{U'a', 0xFFFD}));
    EXPECT_EQ(Utf8::Encode(Utf8::Decode("¿Qué?")), "¿Qué?");
}

}  // namespace
}  // namespace paso
