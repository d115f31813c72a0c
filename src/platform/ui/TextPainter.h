#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/TextAnchor.h"

struct SDL_Surface;

namespace paso {

class FontCache;

// Lays out and rasterises a label: rich-text runs split into words, lines broken at spaces to fit a
// width, baselines lined up across sizes, lines aligned. Internal to the renderer.
class TextPainter {
public:
    struct Request {
        std::string markup;
        bool richText = true;
        std::string font;
        float pixelSize = 16.0f;
        // Untagged runs take this colour; alpha is applied when the texture is drawn.
        Color baseColor = Color::White();
        // 0: no wrapping.
        float maxWidth = 0.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1.0f;
    };

    // A laid-out text's size in pixels.
    struct Block {
        int width = 0;
        int height = 0;
        int lines = 0;
    };

    explicit TextPainter(FontCache& fonts) : fonts_(fonts) {}

    // A new ARGB surface the caller frees, or null for an empty text or a missing font.
    SDL_Surface* Render(const Request& request);
    // Lays the text out as Render would, without drawing it; none for an empty text or a missing font.
    std::optional<Block> Measure(const Request& request);
    // Width in pixels of plain text in the font.
    float Measure(const std::string& font, float pixelSize, std::string_view text);
    // False for a character the font has no glyph for (it would be drawn as an empty box).
    bool HasGlyph(const std::string& font, char32_t character);

private:
    FontCache& fonts_;
};

}  // namespace paso
