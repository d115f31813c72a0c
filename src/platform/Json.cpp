/*
 * Checks that a text parses and has an object at its root.
 */
#include "platform/Json.h"

namespace paso {

bool Json::IsValidObject(std::string_view text) {
    std::optional<JsonDocument> document = JsonDocument::Parse(text);
    return document && document->Root().IsObject();
}

}  // namespace paso
