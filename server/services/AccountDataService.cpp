/*
 * Exports what is stored for an account as one JSON text, and deletes the account once its
 * password is given again. Both requests turn the session token into a user id first, then work
 * through storage with that id. Storage answers come in two layers: an empty outer value means the
 * database failed and becomes Unavailable, while an empty or false inner value means the account
 * is gone and becomes Unauthorized. The free functions only reshape rows already loaded, so they
 * need no storage or clock. The service holds references, so what it is built from must outlive
 * it.
 */
#include "services/AccountDataService.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "ServerSettings.h"
#include "services/PasswordHasher.h"
#include "services/RateLimiter.h"
#include "services/ServerClock.h"
#include "services/SessionService.h"
#include "storage/Storage.h"

namespace paso::server {

namespace {

// The last field is the one the rate limit refusals below fill with their retry value, so here the
// client is told 1.
Refusal unavailable() {
    return Refusal{RefusalKind::Unavailable, "database unavailable, try again shortly", 1};
}

// Seconds since 1970 as a UTC date and time a person reads, beside the number.
std::string utc(std::int64_t seconds) {
    // Flooring to days rounds down even before 1970, so the remainder stays within one day. For
    // example 90061 gives day 1 and a remainder of 3661 seconds, printed as 1970-01-02T01:01:01Z.
    const auto t = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd(day);
    const std::chrono::hh_mm_ss hms(t - day);
    char text[64];
    // The casts matter: snprintf takes variable arguments, so each value must have exactly the
    // type its format names, and chrono types cannot be passed at all.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()),
                  static_cast<long>(hms.seconds().count()));
    return text;
}

nlohmann::ordered_json when(std::int64_t seconds) { return {{"seconds", seconds}, {"utc", utc(seconds)}}; }

// Builds the whole export from loaded rows. The ordered JSON type keeps keys in the order they are
// written here, so moving a line changes the output.
nlohmann::ordered_json document(const AccountData& a) {
    using json = nlohmann::ordered_json;
    json profile = nullptr;
    json coupons = json::array();
    if (a.profile) {
        // With exceptions off, text that does not parse gives a discarded value instead of
        // throwing. The raw text is then exported as a string, so a damaged profile does not block
        // the export or vanish from it.
        profile = json::parse(*a.profile, nullptr, false);
        if (profile.is_discarded()) profile = *a.profile;
        // The profile can be a string, an array or null at this point, and indexing those by key
        // would throw, hence the object test first. The coupons are a copy; they also stay inside
        // the profile.
        if (profile.is_object() && profile.contains("rewards") && profile["rewards"].is_array()) {
            coupons = profile["rewards"];
        }
    }
    // Each list starts as an explicit array, because a default JSON value is null and an account
    // without rows would otherwise export null instead of [].
    json days = json::array();
    for (const auto& d : a.days) {
        days.push_back({{"date", d.day},
                        {"steps", d.steps},
                        {"distance", d.distance},
                        {"calories", d.calories},
                        {"sleepData",
                         {{"sleepDuration", d.sleep.sleepDuration},
                          {"deepSleep", d.sleep.deepSleep},
                          {"lightSleep", d.sleep.lightSleep},
                          {"interruptions", d.sleep.interruptions},
                          {"sleepRating", d.sleep.sleepRating}}}});
    }
    json sessions = json::array();
    for (const auto& s : a.sessions) {
        // Tokens are shown by their expiry, and refresh tokens by whether they were used too; no
        // token value or hash enters the document.
        json auth = json::array();
        for (const auto e : s.authExpiries) auth.push_back({{"expiresAt", when(e)}});
        json refresh = json::array();
        for (const auto& [e, used] : s.refreshTokens)
            refresh.push_back({{"expiresAt", when(e)}, {"used", used}});
        sessions.push_back({{"createdAt", when(s.createdAt)},
                            {"revoked", s.revoked},
                            {"authTokens", auth},
                            {"refreshTokens", refresh}});
    }
    json resets = json::array();
    for (const auto& r : a.resetLinks) {
        resets.push_back(
            {{"createdAt", when(r.createdAt)}, {"expiresAt", when(r.expiresAt)}, {"used", r.used}});
    }
    json mail = json::array();
    for (const auto& m : a.mail) {
        // A mail without a sent time exports null there. Both branches of the choice must be JSON
        // values, which is why null is wrapped.
        mail.push_back({{"subject", m.subject},
                        {"createdAt", when(m.createdAt)},
                        {"sentAt", m.sentAt ? when(*m.sentAt) : json(nullptr)}});
    }
    json keys = json::array();
    for (const auto& k : a.uploadKeys)
        keys.push_back({{"uploadKey", k.key}, {"date", k.day}, {"createdAt", when(k.createdAt)}});
    json failures = json::array();
    for (const auto& f : a.loginFailures) {
        // Zero in lockedUntil means no lock, as login writes it below the lockout threshold. A
        // lock that has already run out is still exported with its time.
        failures.push_back({{"address", f.address},
                            {"failures", f.failures},
                            {"lastFailure", when(f.lastFailure)},
                            {"lockedUntil", f.lockedUntil > 0 ? when(f.lockedUntil) : json(nullptr)}});
    }
    // The profile's update time is read only when there is a profile; otherwise the field is null,
    // not a date in 1970.
    return {
        {"account", {{"id", a.id}, {"name", a.name}, {"email", a.email}, {"createdAt", when(a.createdAt)}}},
        {"profile", profile},
        {"profileUpdatedAt", a.profile ? when(a.profileUpdatedAt) : json(nullptr)},
        {"claimedCoupons", coupons},
        {"days", days},
        {"sessions", sessions},
        {"resetLinks", resets},
        {"mail", mail},
        {"uploadKeys", keys},
        {"loginFailures", failures},
        {"note",
         "Everything this service stores for the account. Passwords and tokens are kept only as "
         "one-way hashes and are not included; nor is the text of mails, which may hold a reset link."}};
}

}  // namespace

AccountDataService::AccountDataService(Storage& storage, const ServerClock& clock, PasswordHasher& hasher,
                                       RateLimiter& limiter, SessionService& sessions,
                                       const ServerSettings& settings)
    : storage_(storage),
      clock_(clock),
      hasher_(hasher),
      limiter_(limiter),
      sessions_(sessions),
      settings_(settings) {}

Result<std::string> AccountDataService::exportData(const std::string& authToken, const std::string& address) {
    const auto user = sessions_.authenticate(authToken);
    if (!user.ok()) return user.refusal;
    const auto data = storage_.accountData(*user.value);
    if (!data) return unavailable();
    if (!*data) return Refusal{RefusalKind::Unauthorized, "no such account"};
    spdlog::info("account {} exported its data from {}", *user.value, address);
    return document(**data).dump(2);
}

// The checks run from cheap to costly: token, password present, both limits, then the account row
// and the password hash. Nothing is deleted until all of them pass.
Result<Done> AccountDataService::deleteAccount(const std::string& authToken,
                                               const std::optional<std::string>& password,
                                               const std::string& address) {
    const auto user = sessions_.authenticate(authToken);
    if (!user.ok()) return user.refusal;
    // This comes before the limiter, so a body without a password does not use up an attempt.
    if (!password) return Refusal{RefusalKind::Malformed, "body must be a JSON object with the password"};
    const std::int64_t now = clock_.now();
    // Each try costs a password check; a stolen token must not become a way to guess the password.
    if (const auto retry =
            limiter_.admit("delete address " + address, settings_.authLimitPerAddress, 60, now)) {
        return Refusal{RefusalKind::RateLimited, "too many attempts, try again later", retry};
    }
    // The second limit is tied to the account, so guesses spread over many addresses still share
    // one count. A request refused by address has already returned and does not reach it.
    if (const auto retry = limiter_.admit("delete account " + std::to_string(*user.value),
                                          settings_.authLimitPerAccount, 60, now)) {
        return Refusal{RefusalKind::RateLimited, "too many attempts, try again later", retry};
    }
    const auto record = storage_.findUserById(*user.value);
    if (!record) return unavailable();
    if (!*record) return Refusal{RefusalKind::Unauthorized, "no such account"};
    if (!hasher_.verify((*record)->passwordHash, *password)) {
        spdlog::warn("account {}: deletion refused, wrong password, from {}", *user.value, address);
        return Refusal{RefusalKind::Forbidden, "wrong password"};
    }
    // False here covers an account that disappeared after the lookup above, for instance through a
    // second deletion running at the same time.
    const auto deleted = storage_.deleteAccount(*user.value);
    if (!deleted) return unavailable();
    if (!*deleted) return Refusal{RefusalKind::Unauthorized, "no such account"};
    spdlog::info("account {} deleted with all its data from {}", *user.value, address);
    return Done{};
}

}  // namespace paso::server
