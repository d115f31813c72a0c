#pragma once

#include <optional>
#include <string>

#include "platform/ui/Color.h"

namespace paso {

// A stretch of a label's text drawn with one style, as the rich-text parser gives it.
struct TextRun {
    std::string text;
    bool bold = false;
    // Set by a colour tag; otherwise the label's own colour applies.
    std::optional<Color> color;
    // Relative font size from a size tag (1 = the label's size).
    float sizeScale = 1.0f;

    bool operator==(const TextRun&) const = default;
};

}  // namespace paso
