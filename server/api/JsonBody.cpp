/*
 * Turns request text into checked JSON values in two ways: parseObject builds the whole document,
 * while scanObject only follows the parser's events and picks out one string. Both run depthWithin
 * first, so nesting is bounded before the parser sees the text. The field readers return an empty
 * optional for a missing key and a wrong type alike, so a caller that must tell them apart has to
 * test for the key itself.
 */
#include "api/JsonBody.h"

#include <cmath>

namespace paso::server {

namespace {

// Follows the parser's events and keeps only the shape of the root and the value of one top-level key.
class KeyScan final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    explicit KeyScan(const std::string& key) : key_(key) {}

    bool rootIsObject() const { return rootIsObject_; }
    // A repeated key yields nothing: {"k":"a","k":"b"} ends with count_ at 2.
    std::optional<std::string> value() const { return count_ == 1 ? value_ : std::nullopt; }

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool string(string_t& text) override {
        if (depth_ == 1 && atKey_) value_ = text;
        return scalar();
    }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) rootIsObject_ = true;
        return open();
    }
    bool key(string_t& name) override {
        // Depth 1 is directly inside the root object. With key k, {"a":{"k":"x"},"k":"y"} gives y,
        // because the inner k arrives at depth 2.
        atKey_ = depth_ == 1 && name == key_;
        if (atKey_ && ++count_ == 1) value_.reset();
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool scalar() {
        atKey_ = false;
        return true;
    }
    bool open() {
        atKey_ = false;
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    // A reference, so the key must outlive the scan.
    const std::string& key_;
    int depth_ = 0;
    bool rootIsObject_ = false;
    bool atKey_ = false;
    int count_ = 0;
    std::optional<std::string> value_;
};

}  // namespace

bool JsonBody::depthWithin(const std::string& text, int maxDepth) {
    // Counted before parsing: a deeply nested body would otherwise cost deep recursion later on.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With maxDepth 2, [[1]] passes and [[[1]]] fails at its third bracket.
            if (++depth > maxDepth) return false;
        } else if (c == '}' || c == ']') {
            // Mismatched or surplus closers are not reported here; the parser rejects such text.
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::ordered_json> JsonBody::parseObject(const std::string& text) {
    if (!depthWithin(text, kMaxDepth)) return std::nullopt;
    // With exceptions off, a parse failure comes back as a discarded value.
    auto value = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

JsonBody::ObjectScan JsonBody::scanObject(const std::string& text, const std::string& key) {
    if (!depthWithin(text, kMaxDepth)) return {};
    KeyScan scan(key);
    if (!nlohmann::ordered_json::sax_parse(text, &scan) || !scan.rootIsObject()) return {};
    return ObjectScan{true, scan.value()};
}

std::optional<std::string> JsonBody::string(const nlohmann::ordered_json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::int64_t> JsonBody::integer(const nlohmann::ordered_json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end()) return std::nullopt;
    if (it->is_number_integer()) {
        // Above INT64_MAX the conversion would change the value, so the field counts as no
        // integer.
        if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            return std::nullopt;
        }
        return it->get<std::int64_t>();
    }
    // 3.0 is an integer to a client that prints every number as a double.
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // Below 9.0e15 a double holds every whole number exactly (that ends at 2^53, about
        // 9.007e15), so 3.0 gives 3 while 3.5 and 1e16 give nothing.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// Takes whole numbers as well as fractions: 5 comes back as 5.0.
std::optional<double> JsonBody::number(const nlohmann::ordered_json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return std::nullopt;
    const double d = it->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace paso::server
