#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/Router.h"

namespace paso::server {

// Counts the requests each route answered, by status class, and the time spent in them, for the
// operator's monitoring (Prometheus' text format). Counting is lock-free: routes are registered once,
// before the server starts, and every request only bumps atomics.
class RequestMetrics {
public:
    RequestMetrics();
    ~RequestMetrics();
    RequestMetrics(const RequestMetrics&) = delete;
    RequestMetrics& operator=(const RequestMetrics&) = delete;

    // The same routes, each counting into its own counters.
    std::vector<Route> instrument(std::vector<Route> routes);

    // Every counter in the Prometheus text exposition format.
    std::string render() const;

private:
    struct Counters {
        std::string method;
        std::string path;
        std::array<std::atomic<std::uint64_t>, 5> byClass{};  // 1xx … 5xx
        std::atomic<std::uint64_t> microseconds{0};

        // One answered request that started at start.
        void count(int status, std::chrono::steady_clock::time_point start);
    };
    std::vector<std::unique_ptr<Counters>> routes_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace paso::server
