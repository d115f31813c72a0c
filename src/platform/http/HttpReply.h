#pragma once

#include <string>

#include "platform/http/HttpHeaders.h"

namespace paso {

// The outcome of a request. A request that never got a whole reply (refused, timed out, bad
// address, abandoned) has status 0 and networkError set; a reply with status 400 or more has
// httpError set. `error` says what went wrong in either case and is empty otherwise.
struct HttpReply {
    long status = 0;
    HttpHeaders headers;
    std::string body;
    bool networkError = false;
    bool httpError = false;
    std::string error;

    bool Succeeded() const { return !networkError && !httpError; }
};

}  // namespace paso
