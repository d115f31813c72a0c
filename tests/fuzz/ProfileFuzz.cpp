// libFuzzer entry for the game's profile reader: whatever the file or the backend holds, reading it
// never crashes, and the profile it gives is written as text that reads back to the same profile
// (read, write, read again gives the same text), so a save never changes what the next load sees.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Json.h"
#include "profile/PlayerData.h"

using namespace paso::game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlayerDataController::PlayerData first;
    paso::Json::Read(text, first);
    const std::string written = paso::Json::Write(first);
    PlayerDataController::PlayerData second;
    const paso::JsonReadResult again = paso::Json::Read(written, second);
    if (!again.ok || !again.warnings.empty()) std::abort();
    if (paso::Json::Write(second) != written) std::abort();
    return 0;
}
