/*
 * Holds a reply as plain status, content type, body and extra headers, with factories that fill
 * them in for the handlers.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/Refusal.h"

namespace paso::server {

struct ApiResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    // Headers beyond the content type, which has its own field.
    std::vector<std::pair<std::string, std::string>> headers;

    static ApiResponse json(int status, std::string body);
    // {"code", "message"} with the status as the code.
    static ApiResponse error(int status, const std::string& message);
    static ApiResponse refused(const Refusal& refusal);
    static ApiResponse html(int status, std::string body);
};

}  // namespace paso::server
