#pragma once

#include <vector>

#include "api/Router.h"

namespace paso::server {

class RequestMetrics;
class Storage;

// What a load balancer and the operator's monitoring ask: GET /health (200 while the database
// answers, 503 otherwise) and GET /metrics (the request counters, only to peers on this machine, so
// a proxy in front never hands them out).
class HealthHandler {
public:
    HealthHandler(Storage& storage, const RequestMetrics& metrics);

    std::vector<Route> routes();

private:
    ApiResponse health(const ApiRequest& req);
    ApiResponse metrics(const ApiRequest& req);

    Storage& storage_;
    const RequestMetrics& metrics_;
};

}  // namespace paso::server
