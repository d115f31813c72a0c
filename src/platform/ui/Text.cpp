/*
 * Describes a label as JSON, with its text both as stored and stripped of tags by RichText.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RichText.h"

namespace paso {

namespace {

std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Covers the remaining control characters, such as tabs. Without the unsigned cast,
            // UTF-8 bytes could compare as negative and be blanked too.
            out += ' ';
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string Text::Inspect() const {
    return "{\"text\":\"" + JsonEscape(text) + "\",\"plain\":\"" + JsonEscape(RichText::PlainText(text)) +
           "\",\"fontSize\":" + std::to_string(fontSize) + "}";
}

}  // namespace paso
