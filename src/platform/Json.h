#pragma once

#include <string>
#include <string_view>

#include "platform/JsonDocument.h"
#include "platform/JsonReadResult.h"
#include "platform/JsonRecord.h"

namespace paso {

// The game's one JSON serialiser for records declared with PASO_JSON_FIELDS.
class Json {
public:
    // One line, keys in declaration order, nested records as objects, lists as arrays.
    template <JsonRecord T>
    static std::string Write(const T& record) {
        JsonWriter writer;
        json_detail::WriteRecord(writer, record);
        return writer.Take();
    }

    // Reads the keys present in the text into an existing record; other fields keep their values
    // and unknown keys are ignored. The text is parsed completely first, so invalid JSON changes
    // nothing.
    template <JsonRecord T>
    static JsonReadResult Read(std::string_view text, T& record) {
        JsonReadResult result;
        std::optional<JsonDocument> document = JsonDocument::Parse(text, result.error);
        if (!document) return result;
        const JsonValue root = document->Root();
        if (!root.IsObject()) {
            result.error = "the JSON text is not an object";
            return result;
        }
        json_detail::ReadRecordFields(root, record, std::string(), result.warnings);
        result.ok = true;
        return result;
    }

    static bool IsValidObject(std::string_view text);
};

}  // namespace paso
