/*
 * Turns label markup into styled runs or plain text in one left-to-right scan. Each '<' that has a
 * later '>' is offered to ApplyTag, which either updates a Style so the scan can skip the tag, or
 * refuses it, and the '<' then stays as ordinary text. Parse collects text until a tag is accepted
 * and emits it under the style in force before that tag. PlainText uses the same ApplyTag, so both
 * agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <charconv>

#include "platform/ui/Utf8.h"

namespace paso {

namespace {

// Bold and uppercase are nesting depths. Colours and sizes are stacks whose last entry applies, so
// a closing tag brings back the enclosing value; an inner size replaces the outer one rather than
// multiplying it.
struct Style {
    int bold = 0;
    int uppercase = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
};

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// "150%" gives 1.5, with or without quotes. Everything before the '%' must be read as one number,
// so "12px%" is refused, as are a lone "%" and negative values.
std::optional<float> ParsePercent(std::string_view v) {
    v = Unquote(v);
    if (v.size() < 2 || v.back() != '%') return std::nullopt;
    v.remove_suffix(1);
    float number = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    if (ec != std::errc() || end != v.data() + v.size() || number < 0.0f) return std::nullopt;
    return number / 100.0f;
}

// Applies a tag to the style; false when the tag is not one the markup knows.
bool ApplyTag(std::string_view tag, Style& style) {
    if (tag == "b") {
        ++style.bold;
    } else if (tag == "/b") {
        // A closing tag with nothing open is still accepted, so it vanishes from the text and the
        // depth stays at zero.
        if (style.bold > 0) --style.bold;
    } else if (tag == "uppercase") {
        ++style.uppercase;
    } else if (tag == "/uppercase") {
        if (style.uppercase > 0) --style.uppercase;
    } else if (tag.starts_with("color=")) {
        const auto color = RichText::ParseHexColor(Unquote(tag.substr(6)));
        if (!color) return false;
        style.colors.push_back(*color);
    } else if (tag == "/color") {
        if (!style.colors.empty()) style.colors.pop_back();
    } else if (tag.starts_with("size=")) {
        const auto scale = ParsePercent(tag.substr(5));
        if (!scale) return false;
        style.sizes.push_back(*scale);
    } else if (tag == "/size") {
        if (!style.sizes.empty()) style.sizes.pop_back();
    } else if (tag == "/font") {
        // Tolerated: texts written for another label engine close a font they never opened.
    } else {
        return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Six digits leave alpha at 255: "#FF8000" becomes 255, 128, 0, 255.
std::optional<Color> RichText::ParseHexColor(std::string_view text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < (text.size() - 1) / 2; ++k) {
        const int hi = HexDigit(text[1 + 2 * k]);
        const int lo = HexDigit(text[2 + 2 * k]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[k] = hi * 16 + lo;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::vector<TextRun> RichText::Parse(std::string_view markup) {
    std::vector<TextRun> runs;
    Style style;
    std::string pending;

    const auto current = [&] {
        TextRun run;
        run.bold = style.bold > 0;
        if (!style.colors.empty()) run.color = style.colors.back();
        if (!style.sizes.empty()) run.sizeScale = style.sizes.back();
        return run;
    };
    const auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        TextRun run = current();
        run.text = style.uppercase > 0 ? Utf8::ToUpper(text) : std::string(text);
        // Merging happens here because a tag pair may enclose nothing: "a<b></b>c" emits "a",
        // skips the empty bold text, then appends "c" to the same run.
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.bold == run.bold && last.color == run.color && last.sizeScale == run.sizeScale) {
                last.text += run.text;
                return;
            }
        }
        runs.push_back(std::move(run));
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            const std::size_t close = markup.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = markup.substr(i + 1, close - i - 1);
                // The tag is tried on a copy because emit reads the current style, and the pending
                // text must go out before the change takes effect.
                Style trial = style;
                if (ApplyTag(tag, trial)) {
                    emit(pending);
                    pending.clear();
                    style = std::move(trial);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only this one character is consumed after a refused tag, so in "<<b>" the first '<' is
        // kept and "<b>" is still recognised.
        pending.push_back(markup[i]);
        ++i;
    }
    emit(pending);
    return runs;
}

std::string RichText::PlainText(std::string_view markup) {
    std::string out;
    Style style;
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] == '<') {
            const std::size_t close = markup.find('>', i + 1);
            if (close != std::string_view::npos && ApplyTag(markup.substr(i + 1, close - i - 1), style)) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(markup[i++]);
    }
    return out;
}

}  // namespace paso
