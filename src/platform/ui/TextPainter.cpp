/*
 * Turns a label into pixels in two stages. LayOut parses the markup into runs, cuts them into
 * tokens, measures those and gathers them into lines; Render then copies each word onto one
 * transparent surface. Measuring a Request stops after the first stage, so its size is the one
 * Render would allocate. Both stages must advance by the same widths and rounded line heights, or
 * words would land outside the surface.
 */
#include "platform/ui/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ui/FontCache.h"
#include "platform/ui/RichText.h"

namespace paso {

namespace {

// Whether a glyph exists does not depend on the size; any opened size answers.
constexpr int kGlyphProbeSize = 32;

// The smallest piece that layout moves as a whole. Its width is 0 until LayOut measures it, and a
// line break keeps 0. The font pointer is borrowed from the FontCache.
struct Token {
    std::string text;
    TTF_Font* font = nullptr;
    SDL_Color color{255, 255, 255, 255};
    int width = 0;
    bool space = false;
    bool newline = false;
};

// The ascent and height are the largest among the fonts met on the line, which lets words of
// different sizes share one baseline.
struct Line {
    std::vector<Token> tokens;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

// Channels are clamped and then rounded, so 0.5 gives 127.5 and becomes 128. The alpha of a tag's
// colour is dropped as well.
SDL_Color ToSdl(Color c) {
    const auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// Splits a run into words, single spaces and line breaks.
void Tokenize(const TextRun& run, TTF_Font* font, SDL_Color color, std::vector<Token>& out) {
    std::string word;
    const auto flush = [&] {
        if (word.empty()) return;
        out.push_back({word, font, color, 0, false, false});
        word.clear();
    };
    // Going byte by byte is fine for UTF-8, because a space or line break byte never occurs inside
    // a longer character.
    for (char ch : run.text) {
        if (ch == '\n') {
            flush();
            out.push_back({"", font, color, 0, false, true});
        } else if (ch == ' ') {
            flush();
            out.push_back({" ", font, color, 0, true, false});
        } else {
            word.push_back(ch);
        }
    }
    flush();
}

// Splits the text into lines that fit the request's width; false for an empty text or a missing font.
bool LayOut(FontCache& fonts, const TextPainter::Request& request, std::vector<Line>& lines, int& width,
            int& height) {
    std::vector<TextRun> runs;
    if (request.richText) {
        runs = RichText::Parse(request.markup);
    } else {
        TextRun plain;
        plain.text = request.markup;
        runs.push_back(std::move(plain));
    }
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        const int px = static_cast<int>(std::lround(request.pixelSize * run.sizeScale));
        // The size is kept at 1 pixel or more, however small the run's scale is.
        TTF_Font* font = fonts.Get(request.font, std::max(px, 1), run.bold);
        if (!font) return false;
        Tokenize(run, font, ToSdl(run.color.value_or(request.baseColor)), tokens);
    }
    if (tokens.empty()) return false;
    for (Token& t : tokens) {
        if (t.newline) continue;
        int h = 0;
        TTF_SizeUTF8(t.font, t.text.c_str(), &t.width, &h);
    }

    lines.assign(1, Line{});
    const auto finishLine = [&] {
        Line& line = lines.back();
        // Trailing spaces leave the width, so a centred or right-aligned line is placed by its
        // last word.
        while (!line.tokens.empty() && line.tokens.back().space) {
            line.width -= line.tokens.back().width;
            line.tokens.pop_back();
        }
        lines.emplace_back();
    };
    const int maxWidth = static_cast<int>(std::floor(request.maxWidth));
    for (Token& t : tokens) {
        Line& line = lines.back();
        // Done before the newline check, so a blank line still gets the height of its font.
        line.ascent = std::max(line.ascent, TTF_FontAscent(t.font));
        line.height = std::max(line.height, TTF_FontLineSkip(t.font));
        if (t.newline) {
            finishLine();
            continue;
        }
        // A word on an empty line is never wrapped, so one wider than the limit gets a line of its
        // own and overflows. With a limit of 100, a line of 80 and a word of 30 make 110, and the
        // word moves down.
        if (maxWidth > 0 && !t.space && !line.tokens.empty() && line.width + t.width > maxWidth) {
            finishLine();
            // finishLine grew the vector, which may have moved its elements, so `line` must not be
            // used from here on. The new line starts with zero metrics and takes them from this
            // word.
            lines.back().ascent = TTF_FontAscent(t.font);
            lines.back().height = TTF_FontLineSkip(t.font);
        }
        if (t.space && lines.back().tokens.empty() && lines.size() > 1)
            continue;  // no space starts a wrapped line
        lines.back().tokens.push_back(t);
        lines.back().width += t.width;
    }
    width = 0;
    height = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        width = std::max(width, lines[i].width);
        // Spacing applies between lines only, so the last one counts at its plain height: two
        // lines of 20 at a spacing of 1.5 give 30 + 20 = 50.
        const int advance = static_cast<int>(std::lround(lines[i].height * request.lineSpacing));
        height += i + 1 < lines.size() ? advance : lines[i].height;
    }
    // Text made only of line breaks has no width and is reported as nothing to draw.
    return width > 0 && height > 0;
}

}  // namespace

// Takes the text literally, without tags or wrapping, in the regular weight. It is copied into a
// string because SDL_ttf needs a terminating zero, which a string_view may lack.
float TextPainter::Measure(const std::string& font, float pixelSize, std::string_view text) {
    TTF_Font* f = fonts_.Get(font, static_cast<int>(std::lround(pixelSize)), false);
    if (!f || text.empty()) return 0.0f;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
    return static_cast<float>(w);
}

bool TextPainter::HasGlyph(const std::string& font, char32_t character) {
    TTF_Font* f = fonts_.Get(font, kGlyphProbeSize, false);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(character)) != 0;
}

std::optional<TextPainter::Block> TextPainter::Measure(const Request& request) {
    std::vector<Line> lines;
    int width = 0, height = 0;
    if (!LayOut(fonts_, request, lines, width, height)) return std::nullopt;
    return Block{width, height, static_cast<int>(lines.size())};
}

SDL_Surface* TextPainter::Render(const Request& request) {
    std::vector<Line> lines;
    int width = 0, height = 0;
    if (!LayOut(fonts_, request, lines, width, height)) return nullptr;

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return nullptr;
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 0));
    // Relies on TextAnchor listing its values in rows of left, centre, right: MiddleRight is 5,
    // and 5 % 3 = 2. Reordering the enum would break this.
    const int column = static_cast<int>(request.alignment) % 3;  // 0 left, 1 centre, 2 right
    int y = 0;
    for (const Line& line : lines) {
        int x = column == 0 ? 0 : column == 1 ? (width - line.width) / 2 : width - line.width;
        for (const Token& t : line.tokens) {
            if (!t.space) {
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(t.font, t.text.c_str(), t.color)) {
                    // Copy, not blend: words do not overlap and blending into a clear target darkens edges.
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
                    // Lowers smaller fonts onto the shared baseline: with a line ascent of 30 and
                    // a font ascent of 18, the word starts 12 pixels further down.
                    SDL_Rect dst{x, y + line.ascent - TTF_FontAscent(t.font), glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, target, &dst);
                    SDL_FreeSurface(glyphs);
                }
            }
            // Advances for spaces and for words that failed to render too, so the rest stay where
            // layout put them.
            x += t.width;
        }
        y += static_cast<int>(std::lround(line.height * request.lineSpacing));
    }
    return target;
}

}  // namespace paso
