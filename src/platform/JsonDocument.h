#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/JsonValue.h"

namespace paso {

// A parsed JSON text, for reading a few values out of a reply without declaring a record.
// The key lookups read members of a top-level object and answer nullopt/false otherwise.
class JsonDocument {
public:
    static std::optional<JsonDocument> Parse(std::string_view text);
    // As above; on failure `error` says why.
    static std::optional<JsonDocument> Parse(std::string_view text, std::string& error);

    JsonDocument(const JsonDocument& other);
    JsonDocument& operator=(const JsonDocument& other);
    JsonDocument(JsonDocument&& other) noexcept;
    JsonDocument& operator=(JsonDocument&& other) noexcept;
    ~JsonDocument();

    JsonValue Root() const;

    bool Has(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<std::int64_t> GetInt(std::string_view key) const;
    std::optional<double> GetNumber(std::string_view key) const;
    // A copy of a member that is itself an object.
    std::optional<JsonDocument> Get(std::string_view key) const;
    // Compact one-line text.
    std::string Dump() const;

private:
    struct Impl;
    explicit JsonDocument(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace paso
