#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace paso {

// A read-only view of one value inside a parsed JsonDocument; valid while the document lives.
// The accessors answer nullopt when the value has another type, so callers never see an exception.
class JsonValue {
public:
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;

    // A member of an object (nullopt when absent or when this is not an object).
    std::optional<JsonValue> Find(std::string_view key) const;
    // Elements of an array; Size() is 0 for anything else and At() past the end reads as null.
    std::size_t Size() const;
    JsonValue At(std::size_t index) const;

    std::optional<bool> AsBool() const;
    // Integers, and numbers written with a zero fraction (4.0, 1e3), that fit the type.
    std::optional<std::int64_t> AsInt64() const;
    std::optional<std::uint64_t> AsUInt64() const;
    // Any JSON number.
    std::optional<double> AsNumber() const;
    std::optional<std::string> AsString() const;

private:
    friend class JsonDocument;
    explicit JsonValue(const void* node) : node_(node) {}

    const void* node_;  // a nlohmann::json owned by the document
};

}  // namespace paso
