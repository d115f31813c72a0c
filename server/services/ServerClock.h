#pragma once

#include <cstdint>
#include <string>

namespace paso::server {

// The service's notion of "now" in Unix seconds. For tests an offset file can move it: the number of
// seconds written there is added on every read, so a test can expire tokens or change "today" without
// waiting. Absent or unreadable means no offset.
class ServerClock {
public:
    explicit ServerClock(std::string offsetFile = {});

    std::int64_t now() const;

private:
    std::string offsetFile_;
};

}  // namespace paso::server
