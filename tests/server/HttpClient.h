#pragma once

#include <map>
#include <string>
#include <vector>

namespace paso::server::test {

struct HttpReply {
    long status = 0;                             // 0: no reply (connection failed)
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;

    std::string header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// A libcurl client with one kept-alive connection; one per thread. Bodies go as application/json unless
// the headers name another Content-Type.
class HttpClient {
public:
    // sourceAddress: a loopback address other than 127.0.0.1 to connect from (another client).
    explicit HttpClient(std::string baseUrl, std::string sourceAddress = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpReply request(const std::string& method, const std::string& path, const std::string& body = {},
                      const std::vector<std::pair<std::string, std::string>>& headers = {});

private:
    std::string base_;
    std::string source_;
    void* curl_;
};

}  // namespace paso::server::test
