/*
 * Owns a parsed nlohmann::json tree behind a pointer, which keeps that library out of the header.
 * Parse builds the tree and hands it to the private constructor, so a failed parse yields no
 * document at all. The key lookups go through Root() and JsonValue, which turn a wrong type into
 * nullopt.
 */
#include "platform/JsonDocument.h"

#include <nlohmann/json.hpp>

#include "platform/JsonParser.h"

namespace paso {

// A null json, the member's start, allocates nothing and cannot throw.
struct JsonDocument::Impl {  // NOLINT(bugprone-exception-escape)
    nlohmann::json root;
};

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Copies the whole tree, so views into one document don't depend on the other. The source must not
// be moved-from, as it then has no tree.
JsonDocument::JsonDocument(const JsonDocument& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

JsonDocument& JsonDocument::operator=(const JsonDocument& other) {
    if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
    return *this;
}

// Defaulted here because the unique_ptr needs the complete Impl to delete it.
JsonDocument::JsonDocument(JsonDocument&& other) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept = default;
JsonDocument::~JsonDocument() = default;

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text) {
    std::string error;
    return Parse(text, error);
}

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!JsonParser::Parse(text, impl->root, error)) return std::nullopt;
    return JsonDocument(std::move(impl));
}

// The view points at the heap-held root, so it survives a move of the document but not the tree's
// replacement or destruction.
JsonValue JsonDocument::Root() const { return JsonValue(&impl_->root); }

bool JsonDocument::Has(std::string_view key) const { return Root().Find(key).has_value(); }

std::optional<std::string> JsonDocument::GetString(std::string_view key) const {
    auto value = Root().Find(key);
    return value ? value->AsString() : std::nullopt;
}

std::optional<std::int64_t> JsonDocument::GetInt(std::string_view key) const {
    auto value = Root().Find(key);
    return value ? value->AsInt64() : std::nullopt;
}

std::optional<double> JsonDocument::GetNumber(std::string_view key) const {
    auto value = Root().Find(key);
    return value ? value->AsNumber() : std::nullopt;
}

std::optional<JsonDocument> JsonDocument::Get(std::string_view key) const {
    if (!impl_->root.is_object()) return std::nullopt;
    auto it = impl_->root.find(key);
    if (it == impl_->root.end() || !it->is_object()) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->root = *it;
    return JsonDocument(std::move(impl));
}

// Parsed strings are valid UTF-8, which dump() requires to avoid throwing.
std::string JsonDocument::Dump() const { return impl_->root.dump(); }

}  // namespace paso
