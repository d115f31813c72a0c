#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace paso::server {

// One HTTP request as the handlers see it, free of the network library's types.
struct ApiRequest {
    std::string method;
    std::string path;
    std::string query;
    // In arrival order, names lower-cased: one allocation for the list, not one per header.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remoteAddress;

    // Empty when absent; the last one when a header came more than once.
    std::string header(std::string_view lowerName) const {
        for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
            if (it->first == lowerName) return it->second;
        }
        return std::string();
    }

    // The decoded value of a query parameter; empty when absent.
    std::string queryParam(const std::string& name) const { return formField(query, name); }

    // A field of an application/x-www-form-urlencoded text (a query string or a form body).
    static std::string formField(const std::string& form, const std::string& name);
};

}  // namespace paso::server
