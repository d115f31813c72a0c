/*
 * Wraps route handlers so that each answer is timed and counted, and prints the totals as text.
 * instrument gives each route its own Counters and replaces its handlers; the wrapped handlers
 * call count, and render reads the sums. The handlers hold raw pointers to the counters, so this
 * object must outlive the routes it returns. render walks the list without a lock, so instrument
 * must not run at the same time.
 */
#include "services/RequestMetrics.h"

#include <fmt/format.h>

#include <iterator>

namespace paso::server {

RequestMetrics::RequestMetrics() : started_(std::chrono::steady_clock::now()) {}

RequestMetrics::~RequestMetrics() = default;

std::vector<Route> RequestMetrics::instrument(std::vector<Route> routes) {
    for (auto& route : routes) {
        auto counters = std::make_unique<Counters>();
        counters->method = route.method;
        counters->path = route.path;
        // The counters live on the heap, so this pointer stays valid while routes_ grows.
        Counters* c = counters.get();
        routes_.push_back(std::move(counters));
        if (route.handleLater) {
            route.handleLater = [c, inner = std::move(route.handleLater)](const ApiRequest& req,
                                                                          Reply reply) {
                // The start time is taken as the callback is built, before the handler runs, so
                // the time covers everything up to the reply. A request is counted only when its
                // reply is made.
                inner(req,
                      [c, start = std::chrono::steady_clock::now(), reply = std::move(reply)](ApiResponse r) {
                          c->count(r.status, start);
                          reply(std::move(r));
                      });
            };
        }
        // An empty handle must stay empty; wrapping it would make it look callable and fail when
        // called.
        if (!route.handle) continue;
        route.handle = [c, inner = std::move(route.handle)](const ApiRequest& req) {
            const auto start = std::chrono::steady_clock::now();
            ApiResponse r = inner(req);
            // Reached only when the handler returns; one that throws is not counted.
            c->count(r.status, start);
            return r;
        };
    }
    return routes;
}

void RequestMetrics::Counters::count(int status, std::chrono::steady_clock::time_point start) {
    const auto spent =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const int statusClass = status / 100;
    // 404 / 100 = 4 goes to index 3. A status outside 100 to 599 adds its time but no request.
    if (statusClass >= 1 && statusClass <= 5) {
        byClass[static_cast<std::size_t>(statusClass - 1)].fetch_add(1, std::memory_order_relaxed);
    }
    // Relaxed order is enough because no other data depends on these counters; a reader may see a
    // request counted before its time is added.
    microseconds.fetch_add(static_cast<std::uint64_t>(spent.count()), std::memory_order_relaxed);
}

std::string RequestMetrics::render() const {
    std::string out;
    auto to = std::back_inserter(out);
    const double uptime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    fmt::format_to(to, "# HELP paso_uptime_seconds Seconds since the server started.\n");
    fmt::format_to(to, "# TYPE paso_uptime_seconds gauge\npaso_uptime_seconds {:.3f}\n", uptime);
    fmt::format_to(to, "# HELP paso_requests_total Requests answered by a route, by status class.\n");
    fmt::format_to(to, "# TYPE paso_requests_total counter\n");
    for (const auto& c : routes_) {
        for (std::size_t i = 0; i < c->byClass.size(); ++i) {
            // Doubled braces print as single ones, and i + 1 turns the index back into the class,
            // so index 3 prints as 4xx.
            fmt::format_to(to, "paso_requests_total{{method=\"{}\",path=\"{}\",status=\"{}xx\"}} {}\n",
                           c->method, c->path, i + 1, c->byClass[i].load(std::memory_order_relaxed));
        }
    }
    fmt::format_to(to, "# HELP paso_request_seconds_total Time spent answering a route.\n");
    fmt::format_to(to, "# TYPE paso_request_seconds_total counter\n");
    for (const auto& c : routes_) {
        fmt::format_to(to, "paso_request_seconds_total{{method=\"{}\",path=\"{}\"}} {:.6f}\n", c->method,
                       c->path, static_cast<double>(c->microseconds.load(std::memory_order_relaxed)) / 1e6);
    }
    return out;
}

}  // namespace paso::server
