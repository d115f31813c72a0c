#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace paso {

// Builds compact one-line JSON text. Commas are placed by the writer; callers only open and close
// containers, name keys and write values. Floats are written by their shortest representation
// (1.1f as 1.1) and keep a ".0" when integral so they read back as fractions; strings are escaped
// and invalid UTF-8 is replaced by U+FFFD so the output always parses.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    void Null();

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    void BeforeValue();

    std::string text_;
    std::vector<bool> needsComma_;  // one entry per open container
    bool afterKey_ = false;
};

}  // namespace paso
