#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace paso::server {

// Fixed-window request counters per key (an address or an account), kept in this process's memory.
class RateLimiter {
public:
    // 0 when the request may go on; otherwise the seconds until the key's window opens again.
    std::int64_t admit(const std::string& key, int limit, std::int64_t windowSeconds, std::int64_t now);
    // The same answer as admit without counting a request.
    std::int64_t pending(const std::string& key, int limit, std::int64_t windowSeconds, std::int64_t now);

private:
    struct Window {
        std::int64_t start = 0;
        int count = 0;
    };
    static constexpr std::size_t kMaxKeys = 100000;

    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace paso::server
