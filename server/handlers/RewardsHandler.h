#pragma once

#include <string>
#include <vector>

#include "api/Router.h"

namespace paso::server {

class CouponService;
class SessionService;

// The coupon service, at a path prefix of its own (a setting) followed by v1/rewards.
class RewardsHandler {
public:
    RewardsHandler(CouponService& coupons, SessionService& sessions, std::string pathPrefix);

    std::vector<Route> routes();

private:
    ApiResponse rewards(const ApiRequest& req);

    CouponService& coupons_;
    SessionService& sessions_;
    std::string pathPrefix_;
};

}  // namespace paso::server
