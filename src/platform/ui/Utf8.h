#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace paso {

// UTF-8 helpers for labels and text inputs. Malformed bytes decode as U+FFFD so that a bad
// string is shown, not lost.
class Utf8 {
public:
    static std::vector<char32_t> Decode(std::string_view text);
    static void Append(std::string& out, char32_t codePoint);
    static std::string Encode(const std::vector<char32_t>& codePoints);
    // Number of code points.
    static std::size_t Length(std::string_view text);
    // Byte offset of the code point at `index` (the byte length past the end).
    static std::size_t ByteOffset(std::string_view text, std::size_t index);
    // Upper case for ASCII and the Latin letters Spanish uses (á→Á, ñ→Ñ, ü→Ü…).
    static std::string ToUpper(std::string_view text);
};

}  // namespace paso
