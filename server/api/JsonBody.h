#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace paso::server {

// Parsing and type checks of request bodies. Only handler sources include this (nlohmann is heavy).
class JsonBody {
public:
    // Deep enough for any document a client keeps; shallow enough that parsing, dumping and destroying
    // a value (recursive in places) stays far from the stack's end.
    static constexpr int kMaxDepth = 256;

    // An object, or empty for invalid JSON, invalid UTF-8, nesting deeper than kMaxDepth or a non-object.
    static std::optional<nlohmann::ordered_json> parseObject(const std::string& text);

    // The field as the type asked for; empty when absent or of another type.
    static std::optional<std::string> string(const nlohmann::ordered_json& o, const char* key);
    static std::optional<std::int64_t> integer(const nlohmann::ordered_json& o, const char* key);
    static std::optional<double> number(const nlohmann::ordered_json& o, const char* key);

    // What one pass over a text finds without building it: whether it is a JSON object parseObject
    // accepts, and the string under a top-level key when the key is there once and holds a string.
    struct ObjectScan {
        bool object = false;
        std::optional<std::string> value;
    };
    static ObjectScan scanObject(const std::string& text, const std::string& key);

    // Counts brackets outside strings, before any parsing.
    static bool depthWithin(const std::string& text, int maxDepth);
};

}  // namespace paso::server
