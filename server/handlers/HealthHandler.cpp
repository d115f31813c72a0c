/*
 * Answers health checks from a storage ping and hands out the request metrics as text. The ping
 * goes to the database and takes the read lane; the metrics route runs inline, so rendering must
 * not wait.
 */
#include "handlers/HealthHandler.h"

#include <boost/asio/ip/address.hpp>

#include "services/RequestMetrics.h"
#include "storage/Storage.h"

namespace paso::server {

namespace {

// Text that does not parse as an IP address, such as one with a port, counts as not local.
bool isLoopback(const std::string& address) {
    boost::system::error_code ec;
    const auto a = boost::asio::ip::make_address(address, ec);
    return !ec && a.is_loopback();
}

}  // namespace

HealthHandler::HealthHandler(Storage& storage, const RequestMetrics& metrics)
    : storage_(storage), metrics_(metrics) {}

std::vector<Route> HealthHandler::routes() {
    auto bind = [this](ApiResponse (HealthHandler::*f)(const ApiRequest&)) {
        return [this, f](const ApiRequest& req) { return (this->*f)(req); };
    };
    return {
        {"GET", "/health", Lane::Read, bind(&HealthHandler::health)},
        {"GET", "/metrics", Lane::Inline, bind(&HealthHandler::metrics)},
    };
}

ApiResponse HealthHandler::health(const ApiRequest&) {
    const auto alive = storage_.ping();
    if (!alive || !*alive) return ApiResponse::json(503, R"({"status":"unavailable"})");
    return ApiResponse::json(200, R"({"status":"ok"})");
}

ApiResponse HealthHandler::metrics(const ApiRequest& req) {
    // 404 and not 403, so a remote peer is not told that the path exists.
    if (!isLoopback(req.remoteAddress)) return ApiResponse::error(404, "no such path");
    ApiResponse r;
    r.status = 200;
    r.contentType = "text/plain; version=0.0.4";
    r.body = metrics_.render();
    return r;
}

}  // namespace paso::server
