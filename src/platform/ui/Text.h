#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace paso {

// A label: UTF-8 text, optionally with rich-text tags, in a font of the assets folder.
class Text : public Graphic {
public:
    // Relative to the assets folder.
    static constexpr const char* kBodyFont = "fonts/DejaVuSans.ttf";
    static constexpr const char* kTitleFont = "fonts/Comfortaa-Bold.ttf";

    std::string text;
    std::string font = kBodyFont;
    // In canvas units (reference pixels).
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // Breaks lines at spaces to fit the rectangle's width.
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Shows only what lies inside the rectangle; a line wider than it starts at the left edge, moved
    // left by scrollX canvas units (an input field scrolls its text to keep the caret in view).
    bool clipToRect = false;
    float scrollX = 0.0f;

    std::string Inspect() const override;
};

}  // namespace paso
