/*
 * Runs the coupon command chosen on the command line and returns 0 for success or 1 for failure.
 * It builds its own clock, time zone and storage from the settings, lets a CouponService do the
 * work, and turns that service's Result into text. Results go to standard output and refusal
 * messages to standard error, so a script can capture a new id without mixing it with errors.
 */
#include "services/CouponCommand.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <cstdio>

#include "ServerSettings.h"
#include "services/CouponService.h"
#include "services/ServerClock.h"
#include "services/TimeZone.h"
#include "storage/Storage.h"

namespace paso::server {

int CouponCommand::run(const CommandLine& cl) {
    const ServerSettings& s = cl.settings;
    const ServerClock clock(s.clockOffsetFile);
    const auto zone = TimeZone::load(s.timeZone, s.zoneinfoDir);
    const auto storage = openStorage(s.database, 1);
    if (!zone || !storage) return 1;
    // The service keeps references to the storage, clock and zone, so they are declared before it
    // and outlive it.
    CouponService coupons(*storage, clock, *zone);
    switch (cl.command) {
        case ServerCommand::CouponsAdd: {
            const auto id = coupons.add(cl.coupon);
            if (!id.ok()) {
                std::fprintf(stderr, "coupon not added: %s\n", id.refusal.message.c_str());
                return 1;
            }
            std::printf("%s\n", id.value->c_str());
            return 0;
        }
        case ServerCommand::CouponsList: {
            const auto all = coupons.all();
            if (!all.ok()) return 1;
            // One JSON object per line: readable, and safe to parse whatever the titles contain.
            for (const auto& c : *all.value) {
                // ordered_json keeps the keys in the order written here, where plain json would
                // sort them.
                const nlohmann::ordered_json line{{"_id", c.id},      {"rewardID", c.rewardId},
                                                  {"title", c.title}, {"totalSteps", c.totalSteps},
                                                  {"total", c.total}, {"expirationDate", c.expirationDate}};
                std::printf("%s\n", line.dump().c_str());
            }
            return 0;
        }
        case ServerCommand::CouponsRemove: {
            const auto done = coupons.remove(cl.coupon.id);
            if (!done.ok()) {
                std::fprintf(stderr, "coupon not removed: %s\n", done.refusal.message.c_str());
                return 1;
            }
            return 0;
        }
        default:
            return 1;
    }
}

}  // namespace paso::server
