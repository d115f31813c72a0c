#pragma once

#include <cstdint>
#include <vector>

#include "services/Refusal.h"
#include "storage/Storage.h"

namespace paso::server {

class ServerClock;
class TimeZone;

struct UploadLimits {
    std::int64_t maxSteps = 200000;
    double maxDistance = 1000000;
    double maxCalories = 1000000;
    // How many days before the service's today an upload may still name (a phone that was offline
    // sends its days late); it may also name the day after today (a phone east of the service's zone).
    std::int64_t daysBack = 30;
    std::int64_t maxDaySteps = 100000;
};

struct DayPage {
    std::vector<DayRecord> days;
    std::int64_t page = 1;
    std::int64_t perPage = 30;
    std::int64_t total = 0;
};

// Wristband days: "today" is the calendar day in the service's time zone, unless an upload names its
// own day (the phone's calendar day).
class WristbandService {
public:
    static constexpr std::int64_t kMaxPerPage = 366;

    WristbandService(Storage& storage, const ServerClock& clock, const TimeZone& zone, UploadLimits limits);

    Result<DayRecord> today(std::int64_t userId);
    // One record per calendar day from today back to the first uploaded day, newest first; a day without
    // uploads is all zero, so the record at index i is always the day i days before today.
    Result<DayPage> list(std::int64_t userId, std::int64_t page, std::int64_t perPage);
    // `day` empty: today. `uploadKey` empty: no key; otherwise an upload whose key the account has
    // already stored is answered as the first one was and changes nothing.
    Result<Done> upload(std::int64_t userId, const DayUpload& upload, const std::string& day = {},
                        const std::string& uploadKey = {});

    static bool validUploadKey(const std::string& key);

    static bool validDate(const std::string& text);

private:
    Storage& storage_;
    const ServerClock& clock_;
    const TimeZone& zone_;
    UploadLimits limits_;
};

}  // namespace paso::server
