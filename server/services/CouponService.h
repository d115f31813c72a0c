#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/Refusal.h"
#include "storage/Storage.h"

namespace paso::server {

class ServerClock;
class TimeZone;
struct CouponArguments;

struct CouponPage {
    std::vector<Coupon> coupons;
    std::int64_t page = 1;
    std::int64_t perPage = 500;
    std::int64_t total = 0;
};

// Step-reward coupons: listed to players until their expiration date has passed, managed by the
// operator command.
class CouponService {
public:
    static constexpr std::int64_t kMaxPerPage = 500;

    CouponService(Storage& storage, const ServerClock& clock, const TimeZone& zone);

    Result<CouponPage> list(std::int64_t page, std::int64_t perPage);

    // Returns the new coupon's id.
    Result<std::string> add(const CouponArguments& coupon);
    Result<std::vector<Coupon>> all();
    Result<Done> remove(const std::string& id);

private:
    Storage& storage_;
    const ServerClock& clock_;
    const TimeZone& zone_;
};

}  // namespace paso::server
