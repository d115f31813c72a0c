/*
 * Answers one page of the coupon list to an authenticated user. The session is checked first, then
 * the paging is read from the body, and CouponService::list returns the coupons together with the
 * paging values that the reply repeats.
 */
#include "handlers/RewardsHandler.h"

#include <nlohmann/json.hpp>

#include "api/JsonBody.h"
#include "services/CouponService.h"
#include "services/SessionService.h"

namespace paso::server {

RewardsHandler::RewardsHandler(CouponService& coupons, SessionService& sessions, std::string pathPrefix)
    : coupons_(coupons), sessions_(sessions), pathPrefix_(std::move(pathPrefix)) {
    // Gives the prefix a slash at both ends: "coupons" becomes "/coupons/" and "" becomes "/".
    // This step comes first because it also makes the string non-empty, which back() below
    // requires.
    if (pathPrefix_.empty() || pathPrefix_.front() != '/') pathPrefix_.insert(pathPrefix_.begin(), '/');
    if (pathPrefix_.back() != '/') pathPrefix_ += '/';
}

std::vector<Route> RewardsHandler::routes() {
    return {
        {"GET", pathPrefix_ + "v1/rewards", Lane::Read, [this](const ApiRequest& r) { return rewards(r); }}};
}

ApiResponse RewardsHandler::rewards(const ApiRequest& req) {
    const auto user = sessions_.authenticate(req.header("auth"));
    if (!user.ok()) return ApiResponse::refused(user.refusal);
    std::int64_t page = 1;
    std::int64_t perPage = CouponService::kMaxPerPage;
    // The client sends its paging as a body even on GET; an empty body takes the defaults.
    if (req.body.find_first_not_of(" \t\r\n") != std::string::npos) {
        const auto body = JsonBody::parseObject(req.body);
        if (!body) return ApiResponse::error(400, "body must be a JSON object");
        // An absent key keeps the default, but a present one of the wrong type, null included, is
        // a 400.
        if (body->contains("page")) {
            const auto v = JsonBody::integer(*body, "page");
            if (!v) return ApiResponse::error(400, "page must be an integer");
            page = *v;
        }
        if (body->contains("perPage")) {
            const auto v = JsonBody::integer(*body, "perPage");
            if (!v) return ApiResponse::error(400, "perPage must be an integer");
            perPage = *v;
        }
    }
    // Ranges are not checked here: list() gets the numbers as sent and may refuse them.
    const auto result = coupons_.list(page, perPage);
    if (!result.ok()) return ApiResponse::refused(result.refusal);
    const CouponPage& p = *result.value;
    // Starts as an array, so that an empty page gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& c : p.coupons) {
        list.push_back({{"_id", c.id},
                        {"rewardID", c.rewardId},
                        {"title", c.title},
                        {"totalSteps", c.totalSteps},
                        {"total", c.total},
                        {"expirationDate", c.expirationDate}});
    }
    // totalPages rounds up: 21 coupons at 10 a page give (21 + 10 - 1) / 10 = 3, and 0 coupons
    // give 0. The divisor is the result's own perPage, which must not be 0.
    nlohmann::ordered_json reply{{"rewards", std::move(list)},
                                 {"pagination",
                                  {{"page", p.page},
                                   {"perPage", p.perPage},
                                   {"total", p.total},
                                   {"totalPages", (p.total + p.perPage - 1) / p.perPage}}}};
    return ApiResponse::json(200, reply.dump());
}

}  // namespace paso::server
