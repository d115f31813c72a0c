/*
 * Guards nlohmann's parser with a cheap scan of the nesting depth, then turns its exceptions into
 * a false return and a message.
 */
#include "platform/JsonParser.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace paso {
namespace {

// Deepest nesting of arrays and objects, ignoring brackets inside strings.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" doesn't end the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counts the new level before comparing: [[1],[2]] gives 2.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool JsonParser::Parse(std::string_view text, nlohmann::json& out, std::string& error) {
    // A depth of 256 passes and 257 is refused before any tree is built.
    if (NestingDepth(text) > kMaxDepth) {
        error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        // A throwing parse never reaches the assignment, so out keeps its value.
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace paso
