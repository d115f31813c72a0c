#pragma once

#include <map>
#include <string>

namespace paso::server {

// One HTTP request as the handlers see it, free of the network library's types.
struct ApiRequest {
    std::string method;
    std::string path;
    std::string query;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
    std::string remoteAddress;

    // Empty when absent.
    std::string header(const std::string& lowerName) const {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }

    // The decoded value of a query parameter; empty when absent.
    std::string queryParam(const std::string& name) const { return formField(query, name); }

    // A field of an application/x-www-form-urlencoded text (a query string or a form body).
    static std::string formField(const std::string& form, const std::string& name);
};

}  // namespace paso::server
