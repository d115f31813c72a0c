#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/HttpMethod.h"

namespace paso {

// One web request. A body is sent whenever it or its content type is set, whatever the method
// (a GET may carry a body).
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType;
    // The largest reply body taken; 0 means the client's own limit (HttpSettings::maxReplyBytes).
    std::size_t maxReplyBytes = 0;

    HttpRequest& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

}  // namespace paso
