#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/LogLine.h"

namespace paso {

// The game's debug log. Lines go to stderr as "[info] text" / "[error] text" and into a bounded
// in-memory ring that tests and the automation port read back. Safe to call from any thread.
class Log {
public:
    static constexpr std::size_t kRingCapacity = 10'000;

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    // A position in the stream of lines; pass it to Since/ContainsSince to see what came after.
    static std::size_t Mark();
    // Lines logged since the mark that are still in the ring (the oldest fall out past its capacity).
    static std::vector<LogLine> Since(std::size_t mark);
    // True when a line logged since the mark contains the text.
    static bool ContainsSince(std::size_t mark, std::string_view text);
};

}  // namespace paso
