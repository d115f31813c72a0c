/*
 * Validates coupon input, then reads or writes coupons through the storage. A storage answer that
 * is empty means the call failed and becomes Unavailable; an answer of false is a real outcome,
 * Conflict when adding and NotFound when removing. The object holds only references, so storage,
 * clock and zone must outlive it.
 */
#include "services/CouponService.h"

#include <sodium.h>

#include <algorithm>

#include "ServerSettings.h"
#include "services/ServerClock.h"
#include "services/TimeZone.h"
#include "services/WristbandService.h"

namespace paso::server {

namespace {

Refusal unavailable() { return Refusal{RefusalKind::Unavailable, "service unavailable, try again later", 5}; }

bool plainId(const std::string& id) {
    // The unsigned char parameter matters: std::isalnum is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

// 24 hex digits, the shape of the document ids the client already stores.
std::string newId() {
    unsigned char bytes[12];
    randombytes_buf(bytes, sizeof bytes);
    // 12 bytes make 24 digits, and the 25th place holds the terminating zero that sodium_bin2hex
    // writes.
    char hex[25];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

}  // namespace

CouponService::CouponService(Storage& storage, const ServerClock& clock, const TimeZone& zone)
    : storage_(storage), clock_(clock), zone_(zone) {}

Result<CouponPage> CouponService::list(std::int64_t page, std::int64_t perPage) {
    if (page < 1 || page > 100000 || perPage < 1 || perPage > kMaxPerPage) {
        return Refusal{RefusalKind::Malformed, "page must be 1 or more and perPage 1 to 500"};
    }
    // The date is taken once for both storage calls, so midnight passing between them cannot make
    // the total and the page use different days.
    const std::string today = zone_.local(clock_.now()).dateText();
    const auto total = storage_.countCoupons(today);
    if (!total) return unavailable();
    // Pages count from 1, so page 3 with 50 per page skips (3 - 1) * 50 = 100 coupons. The range
    // check above keeps this product small.
    const auto coupons = storage_.listCoupons(today, (page - 1) * perPage, perPage);
    if (!coupons) return unavailable();
    return CouponPage{*coupons, page, perPage, *total};
}

Result<std::string> CouponService::add(const CouponArguments& a) {
    const std::string id = a.id.empty() ? newId() : a.id;
    if (!plainId(id)) return Refusal{RefusalKind::Malformed, "id: 1 to 64 letters, digits, '-' or '_'"};
    if (a.title.empty() || a.title.size() > 500)
        return Refusal{RefusalKind::Malformed, "title: 1 to 500 bytes"};
    if (a.rewardId < 0 || a.totalSteps < 0 || a.total < 0) {
        return Refusal{RefusalKind::Malformed, "numbers must not be negative"};
    }
    if (!WristbandService::validDate(a.expirationDate)) {
        return Refusal{RefusalKind::Malformed, "expiration date must be a YYYY-MM-DD date"};
    }
    const auto added = storage_.addCoupon(
        Coupon{id, a.rewardId, a.title, a.totalSteps, a.total, a.expirationDate}, clock_.now());
    if (!added) return unavailable();
    if (!*added) return Refusal{RefusalKind::Conflict, "a coupon with this id exists"};
    return id;
}

Result<std::vector<Coupon>> CouponService::all() {
    // The INT64_MAX limit asks for the whole list at once instead of a page.
    const auto coupons = storage_.listCoupons("", 0, INT64_MAX);
    if (!coupons) return unavailable();
    return *coupons;
}

Result<Done> CouponService::remove(const std::string& id) {
    const auto removed = storage_.removeCoupon(id);
    if (!removed) return unavailable();
    if (!*removed) return Refusal{RefusalKind::NotFound, "no coupon with this id"};
    return Done{};
}

}  // namespace paso::server
