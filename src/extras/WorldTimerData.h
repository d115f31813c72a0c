#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/JsonRecord.h"

namespace paso::game {

// The backend's answer to the time request: its date and time of day as "YYYY-MM-DD/HH:MM:SS".
struct WorldTimerData {
    std::string TimeMx;
    std::string TimeTzMx;
    std::int32_t code = 0;
    std::string message;
    std::string description;
    PASO_JSON_FIELDS(TimeMx, TimeTzMx, code, message, description)

    // A record read from a reply; empty when the text holds none (an empty reply, an error page, or a
    // "TimeMx" that is not a date and a time).
    static std::optional<WorldTimerData> CreateFromJSON(std::string_view jsonString);
};

}  // namespace paso::game
