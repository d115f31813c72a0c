#pragma once

#include <cstddef>
#include <string_view>

#include "platform/http/HttpReply.h"

namespace paso {

// Fills a reply from what a transfer hands over, curl-free so that it can be tested and fuzzed alone:
// header lines (a status line starts a new block, so after a 1xx reply only the last block counts)
// and body bytes up to a limit.
class HttpReplyReader {
public:
    // One header line as received, its line end included.
    static void HeaderLine(HttpReply& reply, std::string_view line);
    // Appends the bytes unless the body would pass maxBytes; false then, and the transfer must stop.
    static bool Body(HttpReply& reply, std::string_view bytes, std::size_t maxBytes);
};

}  // namespace paso
