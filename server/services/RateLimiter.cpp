/*
 * Limits requests per key in fixed windows, under one mutex so that checking and counting cannot
 * interleave.
 */
#include "services/RateLimiter.h"

#include <algorithm>

namespace paso::server {

std::int64_t RateLimiter::admit(const std::string& key, int limit, std::int64_t windowSeconds,
                                std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (windows_.size() > kMaxKeys) {
        // Forget closed windows so a flood of distinct keys cannot grow the map without bound.
        std::erase_if(windows_, [&](const auto& entry) { return now - entry.second.start >= windowSeconds; });
    }
    auto& w = windows_[key];
    // A new key starts at 0, long past in Unix time, so it opens its window here like an expired
    // one.
    if (now - w.start >= windowSeconds) w = Window{now, 0};
    // With a limit of 3 and a window of 60 opened at 100, a fourth request at 130 gets 100 + 60 -
    // 130 = 30. Refused requests are not counted.
    if (w.count >= limit) return std::max<std::int64_t>(1, w.start + windowSeconds - now);
    ++w.count;
    return 0;
}

std::int64_t RateLimiter::pending(const std::string& key, int limit, std::int64_t windowSeconds,
                                  std::int64_t now) {
    std::lock_guard lock(mutex_);
    // find, unlike [], adds no entry for an unknown key.
    const auto it = windows_.find(key);
    if (it == windows_.end() || now - it->second.start >= windowSeconds || it->second.count < limit) return 0;
    return std::max<std::int64_t>(1, it->second.start + windowSeconds - now);
}

}  // namespace paso::server
