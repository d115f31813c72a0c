#pragma once

#include <vector>

#include "api/Router.h"

namespace paso::server {

class SessionService;
class WristbandService;

// Routes under v1/wristband: today's record, the day list and uploads.
class WristbandHandler {
public:
    WristbandHandler(WristbandService& days, SessionService& sessions);

    std::vector<Route> routes();

private:
    ApiResponse today(const ApiRequest& req);
    ApiResponse list(const ApiRequest& req);
    ApiResponse upload(const ApiRequest& req);

    WristbandService& days_;
    SessionService& sessions_;
};

}  // namespace paso::server
