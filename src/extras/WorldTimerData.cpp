/*
 * Reads a time reply into a record, or gives nothing.
 */
#include "extras/WorldTimerData.h"

#include "platform/Json.h"

namespace paso::game {

std::optional<WorldTimerData> WorldTimerData::CreateFromJSON(std::string_view jsonString) {
    WorldTimerData data;
    if (!paso::Json::Read(jsonString, data).ok) return std::nullopt;
    // TimeManager::GetTime splits the date from the time here.
    if (data.TimeMx.find('/') == std::string::npos) return std::nullopt;
    return data;
}

}  // namespace paso::game
