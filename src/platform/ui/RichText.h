#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/TextRun.h"

namespace paso {

// The label markup the screens use: <b>, <uppercase>, <color=#RRGGBB> or <color=#RRGGBBAA>,
// <size=N%> and their closing tags. A closing </font> with no opening is tolerated (the screens'
// texts carry one); any other tag is shown as it stands, so a typo stays visible.
class RichText {
public:
    // The runs of styled text, adjacent runs of the same style merged, empty runs dropped.
    static std::vector<TextRun> Parse(std::string_view markup);
    // The text without its tags (what a reader sees, before upper-casing).
    static std::string PlainText(std::string_view markup);
    // "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> ParseHexColor(std::string_view text);
};

}  // namespace paso
