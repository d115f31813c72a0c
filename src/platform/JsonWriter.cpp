/*
 * Builds compact JSON text piece by piece, with commas placed automatically. Each value and key
 * first passes through BeforeValue, which consults a stack holding one flag per open container.
 * Callers must pair every Begin with its End and, inside objects, call Key before each value.
 * Strings are escaped and repaired to valid UTF-8 on the way out.
 */
#include "platform/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace paso {
namespace {

// JSON has no NaN or infinity; null is what a reader can at least recognise as "no value".
bool IsWritable(double value) { return std::isfinite(value); }

// Appends the shortest digits that read back as the same T, so a float 0.1f gives 0.1 and not its
// longer double expansion.
template <class T>
void AppendNumber(std::string& out, T value, bool keepFraction) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 64 chars always hold a shortest float, double or 64-bit integer
    std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    out += digits;
    // Keeps whole floats recognisable as floats: 3 becomes 3.0, while 0.5 and 1e+20 stay as they
    // are.
    if (keepFraction && digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not valid.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    std::uint32_t code;
    if (lead < 0x80) return 1;
    // C0 and C1 could start only overlong forms, and 80 to BF are continuation bytes, so none of
    // them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; checking first keeps byte(i + k) in
    // range.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not valid UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000)) return 0;
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                // Writes U+FFFD for one bad byte and moves on by one, so that a valid character
                // right after it is still found.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

}  // namespace

// Called before anything is appended for a value or key. In {"a":1,"b":2} the key "a" finds false
// and sets it to true, the value 1 follows a key and gets no comma, and the key "b" finds true and
// writes one. At the top level the stack is empty and no comma is due.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!needsComma_.empty()) {
        if (needsComma_.back()) text_ += ',';
        needsComma_.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    text_ += '{';
    // Pushed after BeforeValue, which must update the enclosing container's flag and not this
    // one's.
    needsComma_.push_back(false);
}

void JsonWriter::EndObject() {
    text_ += '}';
    // Uncovers the enclosing container's flag, already true, so its next item gets a comma.
    needsComma_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    needsComma_.push_back(false);
}

void JsonWriter::EndArray() {
    text_ += ']';
    needsComma_.pop_back();
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendEscaped(text_, name);
    text_ += ':';
    // Makes the next BeforeValue skip the comma, since the value belongs to this key.
    afterKey_ = true;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    AppendNumber(text_, value, false);
}

void JsonWriter::UInt(std::uint64_t value) {
    BeforeValue();
    AppendNumber(text_, value, false);
}

void JsonWriter::Float(float value) {
    // Must precede BeforeValue, because Null() calls it too and a second call could add a stray
    // comma. ReadValue refuses null for a number, so reading this back keeps the field's old value
    // and adds a warning.
    if (!IsWritable(value)) return Null();
    BeforeValue();
    AppendNumber(text_, value, true);
}

void JsonWriter::Double(double value) {
    if (!IsWritable(value)) return Null();
    BeforeValue();
    AppendNumber(text_, value, true);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscaped(text_, value);
}

void JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
}

}  // namespace paso
