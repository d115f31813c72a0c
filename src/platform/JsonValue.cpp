/*
 * Answers typed questions about one node of a nlohmann::json tree without converting between kinds
 * of value. Each accessor checks the node's type before reading it, which keeps the library's type
 * exceptions from arising. The integer accessors also take whole floats, after a range check that
 * makes the cast well defined.
 */
#include "platform/JsonValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace paso {
namespace {

// The header holds the node as void* to stay free of nlohmann; this cast relies on it pointing at
// a live json.
const nlohmann::json& Node(const void* node) { return *static_cast<const nlohmann::json*>(node); }

// An integral float such as 4.0 or 1e3 counts as an integer; 4.5 does not.
std::optional<double> IntegralFloat(const nlohmann::json& node) {
    if (!node.is_number_float()) return std::nullopt;
    const double value = node.get<double>();
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    return value;
}

}  // namespace

bool JsonValue::IsNull() const { return Node(node_).is_null(); }

bool JsonValue::IsObject() const { return Node(node_).is_object(); }

bool JsonValue::IsArray() const { return Node(node_).is_array(); }

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
    const nlohmann::json& node = Node(node_);
    if (!node.is_object()) return std::nullopt;
    auto it = node.find(key);
    if (it == node.end()) return std::nullopt;
    return JsonValue(&*it);
}

std::size_t JsonValue::Size() const {
    const nlohmann::json& node = Node(node_);
    return node.is_array() ? node.size() : 0;
}

JsonValue JsonValue::At(std::size_t index) const {
    // Static, so that the view returned for a bad index stays valid after the call.
    static const nlohmann::json kNull;
    const nlohmann::json& node = Node(node_);
    if (!node.is_array() || index >= node.size()) return JsonValue(&kNull);
    return JsonValue(&node[index]);
}

std::optional<bool> JsonValue::AsBool() const {
    const nlohmann::json& node = Node(node_);
    if (!node.is_boolean()) return std::nullopt;
    return node.get<bool>();
}

std::optional<std::int64_t> JsonValue::AsInt64() const {
    const nlohmann::json& node = Node(node_);
    // nlohmann's is_number_integer() is also true for unsigned numbers, so those are excluded here
    // and range-checked below.
    if (node.is_number_integer() && !node.is_number_unsigned()) return node.get<std::int64_t>();
    if (node.is_number_unsigned()) {
        const auto value = node.get<std::uint64_t>();
        // 9223372036854775807 passes; one more is refused instead of wrapping to a negative.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (auto value = IntegralFloat(node)) {
        // 2^63 itself is a double but not an int64.
        if (*value < -9223372036854775808.0 || *value >= 9223372036854775808.0) return std::nullopt;
        return static_cast<std::int64_t>(*value);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> JsonValue::AsUInt64() const {
    const nlohmann::json& node = Node(node_);
    if (node.is_number_unsigned()) return node.get<std::uint64_t>();
    // Unsigned nodes have returned above, so this one is stored as signed and may be negative.
    if (node.is_number_integer()) {
        const auto value = node.get<std::int64_t>();
        if (value < 0) return std::nullopt;
        return static_cast<std::uint64_t>(value);
    }
    if (auto value = IntegralFloat(node)) {
        // The bound is 2^64, which a double holds exactly; the largest uint64 would round up to
        // it, hence >=.
        if (*value < 0.0 || *value >= 18446744073709551616.0) return std::nullopt;
        return static_cast<std::uint64_t>(*value);
    }
    return std::nullopt;
}

std::optional<double> JsonValue::AsNumber() const {
    const nlohmann::json& node = Node(node_);
    if (!node.is_number()) return std::nullopt;
    // Integers beyond 2^53 may round: 9007199254740993 reads as 9007199254740992.
    return node.get<double>();
}

std::optional<std::string> JsonValue::AsString() const {
    const nlohmann::json& node = Node(node_);
    if (!node.is_string()) return std::nullopt;
    return node.get<std::string>();
}

}  // namespace paso
