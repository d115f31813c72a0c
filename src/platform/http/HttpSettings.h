#pragma once

#include <cstddef>

namespace paso {

// Limits of every request. Time in seconds of real time: without a total limit a reply that never
// comes would hold the screen waiting for it forever. Size in bytes of a reply's body: a hostile or
// broken server could otherwise fill the memory (a profile is at most 64 KiB, a day list a few).
struct HttpSettings {
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    std::size_t maxReplyBytes = std::size_t{4} * 1024 * 1024;
};

}  // namespace paso
