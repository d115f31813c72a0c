/*
 * Answers with an account's activity for today or for a page of days, and adds uploads to a day.
 * Days travel as YYYY-MM-DD text and become day numbers only for arithmetic. Today is worked out
 * in each call from the clock and the zone. Arguments are checked before storage is asked, and a
 * storage call that brings no answer becomes the Unavailable refusal.
 */
#include "services/WristbandService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "services/ServerClock.h"
#include "services/TimeZone.h"

namespace paso::server {

namespace {

// The client keeps steps in a signed 32-bit field: a day must never pass that.
constexpr std::int64_t kMaxDaySteps = std::numeric_limits<std::int32_t>::max();

Refusal unavailable() { return Refusal{RefusalKind::Unavailable, "service unavailable, try again later", 5}; }

// Expects text from dateText or text that validDate accepted; a failed scan is not reported.
std::int64_t dayNumber(const std::string& text) {
    int y = 0, m = 0, d = 0;
    std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d);
    using namespace std::chrono;
    return sys_days{year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}}
        .time_since_epoch()
        .count();
}

// Inverse of dayNumber. The zero padding matters: storage compares days as text.
std::string dayText(std::int64_t number) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{number}}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

// NaN fails this comparison, so it is refused along with the negatives.
bool nonNegative(double v) { return v >= 0; }

}  // namespace

bool WristbandService::validDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    int y = 0, m = 0, d = 0;
    std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d);
    using namespace std::chrono;
    // The shape alone is not enough: 2023-02-29 gets this far and is refused because that year has
    // no such day.
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

WristbandService::WristbandService(Storage& storage, const ServerClock& clock, const TimeZone& zone,
                                   UploadLimits limits)
    : storage_(storage), clock_(clock), zone_(zone), limits_(limits) {}

Result<DayRecord> WristbandService::today(std::int64_t userId) {
    const std::string day = zone_.local(clock_.now()).dateText();
    const auto stored = storage_.getDay(userId, day);
    // An empty outer value means that storage failed; an empty inner one means a day without
    // uploads, answered with zeros.
    if (!stored) return unavailable();
    if (*stored) return **stored;
    DayRecord empty;
    empty.day = day;
    return empty;
}

Result<DayPage> WristbandService::list(std::int64_t userId, std::int64_t page, std::int64_t perPage) {
    // The bounds also keep the arithmetic below small: (page - 1) * perPage is at most 99999 * 366
    // = 36599634.
    if (page < 1 || perPage < 1 || perPage > kMaxPerPage || page > 100000) {
        return Refusal{RefusalKind::Malformed, "page must be 1 or more and perPage 1 to 366"};
    }
    const std::int64_t today = dayNumber(zone_.local(clock_.now()).dateText());
    const auto first = storage_.firstDay(userId);
    if (!first) return unavailable();
    // An upload may name tomorrow, so the first stored day can lie after today; min then keeps the
    // range at one day.
    const std::int64_t firstDay = *first ? std::min(today, dayNumber(**first)) : today;
    DayPage out;
    out.page = page;
    out.perPage = perPage;
    out.total = today - firstDay + 1;
    // With perPage 30, page 1 covers today to 29 days back and page 2 covers 30 to 59 days back.
    const std::int64_t newest = today - (page - 1) * perPage;
    // A page past the first day has no records but still carries the total.
    if (newest < firstDay) return out;
    const std::int64_t oldest = std::max(firstDay, newest - perPage + 1);
    const auto stored = storage_.listDays(userId, dayText(oldest), dayText(newest));
    if (!stored) return unavailable();
    auto it = stored->begin();
    // Stored rows come newest first, like this loop, so one iterator is enough: it moves on only
    // when its day matches, and the other days get an empty record.
    for (std::int64_t d = newest; d >= oldest; --d) {
        const std::string text = dayText(d);
        if (it != stored->end() && it->day == text) {
            out.days.push_back(*it++);
        } else {
            DayRecord empty;
            empty.day = text;
            out.days.push_back(empty);
        }
    }
    return out;
}

// An empty key is refused here; upload reads an empty key as none given and does not ask.
bool WristbandService::validUploadKey(const std::string& key) {
    if (key.empty() || key.size() > 128) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

Result<Done> WristbandService::upload(std::int64_t userId, const DayUpload& up, const std::string& day,
                                      const std::string& uploadKey) {
    const std::string today = zone_.local(clock_.now()).dateText();
    if (!day.empty()) {
        if (!validDate(day)) return Refusal{RefusalKind::Malformed, "date must be a calendar day YYYY-MM-DD"};
        const std::int64_t offset = dayNumber(day) - dayNumber(today);
        // With today 2024-03-10 and daysBack 30, days from 2024-02-09 to 2024-03-11 are accepted.
        if (offset > 1 || offset < -limits_.daysBack) {
            return Refusal{RefusalKind::Malformed, "date is too far from the service's today"};
        }
    }
    if (!uploadKey.empty() && !validUploadKey(uploadKey)) {
        return Refusal{RefusalKind::Malformed, "upload-key must be 1 to 128 letters, digits, '-' or '_'"};
    }
    if (up.steps < 0 || !nonNegative(up.distance) || !nonNegative(up.calories)) {
        return Refusal{RefusalKind::Malformed, "values must not be negative"};
    }
    if (up.steps > limits_.maxSteps || up.distance > limits_.maxDistance ||
        up.calories > limits_.maxCalories) {
        return Refusal{RefusalKind::Malformed, "values above the upload limit"};
    }
    if (up.sleep) {
        const SleepValues& s = *up.sleep;
        const bool ok = nonNegative(s.sleepDuration) && nonNegative(s.deepSleep) &&
                        nonNegative(s.lightSleep) && s.interruptions >= 0 && nonNegative(s.sleepRating) &&
                        s.sleepDuration <= 1e6 && s.deepSleep <= 1e6 && s.lightSleep <= 1e6 &&
                        s.interruptions <= 1000000 && s.sleepRating <= 1e6;
        if (!ok) return Refusal{RefusalKind::Malformed, "sleep values out of range"};
    }
    // Copied because up is const and its sleep part may be dropped below.
    DayUpload stored = up;
    // A band without a sleep record sends zeros: those must not wipe a night already stored today.
    if (stored.sleep && stored.sleep->sleepDuration == 0 && stored.sleep->deepSleep == 0 &&
        stored.sleep->lightSleep == 0 && stored.sleep->interruptions == 0 && stored.sleep->sleepRating == 0) {
        stored.sleep.reset();
    }
    const std::string& target = day.empty() ? today : day;
    // The configured limit counts only up to what the client's 32-bit field can hold.
    const std::int64_t dayLimit = std::min(limits_.maxDaySteps, kMaxDaySteps);
    const Refusal overLimit{RefusalKind::Malformed, "the day's steps would pass " + std::to_string(dayLimit) +
                                                        ", the most a day may hold"};
    if (uploadKey.empty()) {
        const auto added = storage_.addToDay(userId, target, stored, dayLimit);
        if (!added) return unavailable();
        if (!*added) return overLimit;
        return Done{};
    }
    const auto added = storage_.addToDayOnce(userId, target, stored, dayLimit, uploadKey, clock_.now());
    // Of the three outcomes only OverLimit is refused; a repeated key is answered as a success, so
    // a client can resend after a lost reply.
    if (!added) return unavailable();
    if (*added == KeyedDayAdd::OverLimit) {
        return overLimit;
    }
    return Done{};
}

}  // namespace paso::server
