#pragma once

#include <cstddef>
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
    // The start of the body, safe to log: at most maxBytes, control characters as spaces, and how
    // much was left out.
    std::string BodyExcerpt(std::size_t maxBytes = 200) const {
        std::string out = body.substr(0, maxBytes);
        for (char& c : out) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
        }
        if (body.size() > maxBytes) out += "... (" + std::to_string(body.size()) + " bytes)";
        return out;
    }
};

}  // namespace paso
