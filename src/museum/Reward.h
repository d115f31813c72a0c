#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace paso::game {

// One step-reward coupon as the backend's coupon service sends it.
struct Reward {
    std::string _id;  // what the profile keeps once the coupon is claimed
    std::int64_t rewardID = 0;
    std::string title;
    std::int64_t totalSteps = 0;
    std::int64_t total = 0;
    std::string expirationDate;
    PASO_JSON_FIELDS(_id, rewardID, title, totalSteps, total, expirationDate)
};

// The coupon-list reply; its "pagination" object is not needed.
struct RewardsReply {
    std::vector<Reward> rewards;
    PASO_JSON_FIELDS(rewards)
};

}  // namespace paso::game
