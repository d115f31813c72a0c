/*
 * Carries out sign-up, login, password reset by mail, and the reading and storing of profiles.
 * Accounts are looked up by a lower-cased e-mail key, while the address as typed is kept for the
 * profile and for mail. Handlers refuse on input and rate limits before they pay for a password
 * hash, and an empty answer from storage becomes Unavailable. Failed logins are tracked twice: in
 * storage per e-mail and address for the growing lock, and in the limiter per e-mail across
 * addresses. A reset runs from requestReset, through the mailed token, to completeReset, with only
 * the token's hash stored.
 */
#include "services/AccountService.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "ServerSettings.h"
#include "services/Mailer.h"
#include "services/PasswordHasher.h"
#include "services/PasswordPolicy.h"
#include "services/RateLimiter.h"
#include "services/ServerClock.h"
#include "services/TokenCodec.h"
#include "storage/Storage.h"

namespace paso::server {

namespace {

// These limits count bytes, not letters: a character such as ñ takes two in UTF-8.
constexpr std::size_t kMaxEmail = 254;
constexpr std::size_t kMaxName = 100;
constexpr std::size_t kMaxPassword = PasswordPolicy::kMaxBytes;
constexpr std::int64_t kMaxLockout = std::int64_t{15} * 60;
// Failed logins are forgotten after a day without one: a stranger cannot keep a lock for good.
constexpr std::int64_t kFailureMemory = std::int64_t{24} * 3600;

Refusal unavailable() { return Refusal{RefusalKind::Unavailable, "service unavailable, try again later", 5}; }
// The retry value is the number of seconds left to wait, and callers pass it only when it is above
// zero.
Refusal rateLimited(std::int64_t retry) {
    return Refusal{RefusalKind::RateLimited, "too many attempts", retry};
}

std::string emailKey(const std::string& email) {
    std::string key = email;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    return key;
}

}  // namespace

AccountService::AccountService(Storage& storage, const ServerClock& clock, PasswordHasher& hasher,
                               RateLimiter& limiter, SessionService& sessions, Mailer& mailer,
                               const ServerSettings& settings)
    : storage_(storage),
      clock_(clock),
      hasher_(hasher),
      limiter_(limiter),
      sessions_(sessions),
      mailer_(mailer),
      settings_(settings) {}

bool AccountService::validEmail(const std::string& email) {
    if (email.empty() || email.size() > kMaxEmail) return false;
    const auto at = email.find('@');
    // Exactly one @ is required, with something on both sides: "@b", "a@" and "a@b@c" fail. "a@b"
    // passes, as no dot is asked for in the domain.
    if (at == 0 || at == std::string::npos || at + 1 == email.size() ||
        email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    // No spaces or control characters: the address may end up in a mail header.
    return std::none_of(email.begin(), email.end(), [](unsigned char c) {
        // The first range takes in carriage return and line feed, which could start a new header
        // line. Bytes from 0x80 up are accepted, so addresses with UTF-8 letters pass.
        return c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' ||
               c == '\\';
    });
}

// Signup stores this text with the new account, and profileOf returns it for an account that has
// no stored profile, so both cases show the client the same start.
std::string AccountService::startingProfile(const std::string& name, const std::string& email) {
    using nlohmann::ordered_json;
    ordered_json p;
    p["name"] = name;
    p["lastname"] = "";
    p["gender"] = "";
    p["age"] = 0;
    p["email"] = email;
    p["wristBandMac"] = "";
    p["currentLevel"] = 0;
    p["totalExp"] = 0;
    p["team"] = "";
    p["coins"] = 100;
    p["gems"] = 0;
    p["accountStatus"] = 0;
    // Numbers written with a decimal point are stored as floating point and dumped as 4.0, not 4;
    // dropping the point changes the type a client reads.
    p["avatar"] = ordered_json{{"nickName", "Avatar"}, {"rank", 1},     {"gender", 0}, {"hairStyle", 0},
                               {"currentEnergy", 4.0}, {"skinTone", 0}, {"skin", 0},   {"itemSlot", 0}};
    p["medalConditions"] = ordered_json{{"steps", 0},         {"sleepRating", 0.0}, {"avatarRank", ""},
                                        {"levelsPlayed", 0},  {"beatedEnemies", 0}, {"beatedRodiri", 0},
                                        {"beatedZorariz", 0}, {"beatedVivired", 0}, {"collectedMedals", 0}};
    // The list is built with array() so that a single entry still comes out as a list holding one
    // object.
    p["hairStyles"] = ordered_json::array({ordered_json{{"itemID", 0}}});
    p["equipment"] = ordered_json::array({ordered_json{{"itemID", 0}}});
    p["inventory"] = ordered_json::array();
    p["map"] = ordered_json{{"levels", ordered_json::array()},
                            {"currentLevelSections", ordered_json::array()},
                            {"currentMapIndex", 0},
                            {"currentLevel", 0},
                            {"playerCurrentPos", 0},
                            {"currentVillain", 0},
                            {"nextVillain", 1},
                            {"difficulty", 0}};
    p["rewards"] = ordered_json::array();
    p["medals"] = ordered_json::array();
    p["config"] = ordered_json{{"notifications", true}, {"musicVolume", 1.0}, {"soundVolume", 1.0}};
    return p.dump();
}

// Returns 0 when the request may go on, otherwise the seconds to wait. The scope is part of each
// limiter key, so logins and sign-ups from one address are counted apart. The address is tried
// first, and a refusal there returns before the account's limit is touched.
std::int64_t AccountService::limited(const std::string& scope, const std::string& address,
                                     const std::string& account, std::int64_t now) {
    if (const auto retry =
            limiter_.admit(scope + " address " + address, settings_.authLimitPerAddress, 60, now)) {
        return retry;
    }
    // An empty account means only the address is limited. Login passes none because it limits
    // accounts by failures instead.
    if (account.empty()) return 0;
    return limiter_.admit(scope + " account " + account, settings_.authLimitPerAccount, 60, now);
}

Result<Done> AccountService::signup(const std::string& name, const std::string& email,
                                    const std::string& password, const std::string& address) {
    if (name.empty() || name.size() > kMaxName) {
        return Refusal{RefusalKind::Malformed, "name must be 1 to 100 bytes"};
    }
    // Control characters have no place in a name, and a NUL cannot be stored in PostgreSQL text.
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        return Refusal{RefusalKind::Malformed, "name must not hold control characters"};
    }
    if (!validEmail(email)) return Refusal{RefusalKind::Malformed, "e-mail is not valid"};
    if (const auto problem = PasswordPolicy::problem(password, email, name)) {
        return Refusal{RefusalKind::Malformed, *problem};
    }
    const auto now = clock_.now();
    // Malformed input has been refused by now, so typing mistakes do not use up the address's
    // sign-ups.
    if (const auto retry = limited("signup", address, "", now)) {
        spdlog::warn("sign-up from {} rate limited", address);
        return rateLimited(retry);
    }
    const auto key = emailKey(email);
    // This early lookup saves a costly hash for a known e-mail. It cannot settle the matter alone:
    // two sign-ups may both pass it, and then createUser returns false for the later one.
    const auto existing = storage_.findUserByEmailKey(key);
    if (!existing) return unavailable();
    if (*existing) return Refusal{RefusalKind::Conflict, "e-mail already registered"};
    const auto hash = hasher_.hash(password);
    if (!hash) return unavailable();
    const auto created =
        storage_.createUser(NewUser{name, email, key, *hash, now, startingProfile(name, email)});
    if (!created) return unavailable();
    if (!*created) return Refusal{RefusalKind::Conflict, "e-mail already registered"};
    spdlog::info("account created from {}", address);
    return Done{};
}

Result<IssuedTokens> AccountService::login(const std::string& email, const std::string& password,
                                           const std::string& address) {
    // One refusal serves a malformed e-mail, an unknown one and a wrong password, so the answer
    // does not show which it was.
    const Refusal wrong{RefusalKind::NotFound, "wrong e-mail or password"};
    const auto now = clock_.now();
    const auto key = emailKey(email);
    if (const auto retry = limited("login", address, "", now)) {
        spdlog::warn("logins from {} rate limited", address);
        return rateLimited(retry);
    }
    // An overlong password is turned away before it reaches the hasher, and it is not counted as a
    // failure.
    if (!validEmail(email) || password.size() > kMaxPassword) return wrong;
    // Failures count per e-mail and address, known account or not: a stranger's failures delay only the
    // stranger, and an unknown e-mail is locked exactly like a known one, so the lock tells nothing.
    auto failures = storage_.loginFailures(key, address);
    if (!failures) return unavailable();
    // Only the local copy is reset here. After a quiet day an old count of 7 is treated as 0, so
    // the next failure is written as 1.
    if (now - failures->lastFailure >= kFailureMemory) *failures = LoginFailures{};
    const auto found = storage_.findUserByEmailKey(key);
    if (!found) return unavailable();
    const std::string who = *found ? "account " + std::to_string((*found)->id) : "an unknown e-mail";
    // The lock ends in the second lockedUntil names, so the wait reported is at least 1.
    if (failures->lockedUntil > now) {
        spdlog::warn("login for {} from {} refused: locked for {} s more", who, address,
                     failures->lockedUntil - now);
        return rateLimited(failures->lockedUntil - now);
    }
    // An account under attack from many addresses: each address that has failed on it waits for the
    // minute to pass; an address without failures (the owner's) still gets in.
    const std::string accountFailures = "login failures " + key;
    // The failure branch below feeds this count through admit; key, limit and window must be the
    // same in both places or the check looks at a different count.
    if (failures->failures > 0) {
        if (const auto retry = limiter_.pending(accountFailures, settings_.authLimitPerAccount, 60, now)) {
            spdlog::warn("login for {} from {} refused: too many failures on the account", who, address);
            return rateLimited(retry);
        }
    }
    // Both branches run the hasher, so an unknown e-mail costs work too. Verified can turn true
    // only when the account was found, which is what makes reading its id at the end valid.
    bool verified = false;
    if (*found) {
        verified = hasher_.verify((*found)->passwordHash, password);
    } else {
        hasher_.verifyDummy(password);
    }
    if (!verified) {
        // The result is dropped on purpose: this attempt is already refused, and the limit takes
        // effect through the pending check on a later one.
        limiter_.admit(accountFailures, settings_.authLimitPerAccount, 60, now);
        LoginFailures next{failures->failures + 1, now, 0};
        if (next.failures >= settings_.lockoutThreshold) {
            // The lock doubles with each failure from the threshold on: 1 s at the threshold, 2 s
            // one later, 512 s nine later, and ten later 1024 s is cut to 900 s. Capping the
            // exponent at 20 keeps the shift in range for huge counts and does not alter the
            // result, as the cut applies long before.
            const auto steps = std::min<std::int64_t>(next.failures - settings_.lockoutThreshold, 20);
            next.lockedUntil = now + std::min<std::int64_t>(kMaxLockout, std::int64_t{1} << steps);
        }
        // If the failure cannot be recorded the caller gets Unavailable, so a guess that went
        // uncounted is not answered as a wrong password.
        if (!storage_.putLoginFailures(key, address, next)) return unavailable();
        spdlog::warn("login failed for {} from {} ({} in a row)", who, address, next.failures);
        if (next.lockedUntil > 0) {
            spdlog::warn("logins for {} from {} locked for {} s", who, address, next.lockedUntil - now);
        }
        return wrong;
    }
    // The count must be gone before a session opens; if clearing fails, even a correct password is
    // refused. A login without earlier failures skips this write.
    if (failures->failures > 0 && !storage_.clearLoginFailures(key, address)) return unavailable();
    return sessions_.open((*found)->id);
}

// The base comes from publicUrl or, when that is empty, from host and port. A base ending in
// "/app" gets its slash and gives "/app/reset-password?token=" plus the token. The token is added
// without escaping, so it must hold only characters allowed in a query.
std::string AccountService::resetLink(const std::string& token) const {
    std::string base = settings_.publicUrl;
    if (base.empty()) base = "http://" + settings_.host + ":" + std::to_string(settings_.port) + "/";
    if (base.back() != '/') base += '/';
    return base + "reset-password?token=" + token;
}

Result<Done> AccountService::requestReset(const std::string& email, const std::string& address) {
    const auto now = clock_.now();
    const auto key = emailKey(email);
    // The e-mail key is limited as well as the address, so many senders cannot flood one mailbox.
    // It is counted before the lookup, whether or not the account exists.
    if (const auto retry = limited("reset", address, key, now)) {
        spdlog::warn("reset requests from {} rate limited", address);
        return rateLimited(retry);
    }
    if (!validEmail(email)) return Refusal{RefusalKind::NotFound, "no such account"};
    const auto found = storage_.findUserByEmailKey(key);
    if (!found) return unavailable();
    if (!*found) {
        spdlog::info("reset asked for an unknown e-mail from {}", address);
        return Refusal{RefusalKind::NotFound, "no such account"};
    }
    const std::string token = TokenCodec::randomToken();
    // Storage receives only the hash and the expiry, which is now plus the lifetime; the plain
    // token leaves in the mail alone. completeReset hashes what it is given to find the row again.
    if (!storage_.createReset((*found)->id, TokenCodec::hash(token), now + settings_.resetLifetime, now)) {
        return unavailable();
    }
    const std::string body = "Hola " + (*found)->name +
                             ",\r\n\r\nPara elegir una nueva contraseña abre este enlace:\r\n" +
                             resetLink(token) + "\r\n\r\nSi no lo pediste, ignora este mensaje.\r\n";
    // The mail goes to the stored address, not the typed one, since the two may differ in letter
    // case.
    if (!mailer_.queue((*found)->email, "Nueva contraseña", body)) return unavailable();
    spdlog::info("reset link for account {} asked from {}", (*found)->id, address);
    return Done{};
}

Result<Done> AccountService::completeReset(const std::string& token, const std::string& newPassword,
                                           const std::string& address) {
    const auto now = clock_.now();
    if (const auto retry = limited("reset page", address, "", now)) {
        spdlog::warn("reset form posts from {} rate limited", address);
        return rateLimited(retry);
    }
    // A first pass without e-mail and name refuses weak passwords before any storage call. The
    // second pass below repeats the check with the account's own details, known only once the
    // token is matched.
    if (const auto problem = PasswordPolicy::problem(newPassword, "", "")) {
        return Refusal{RefusalKind::Malformed, *problem};
    }
    if (token.empty() || token.size() > 128) return Refusal{RefusalKind::NotFound, "link unknown or expired"};
    // This only looks the token up. The link is used up by consumeReset, so a password refused
    // below can be corrected and sent again with the same link.
    const auto user = storage_.findResetUser(TokenCodec::hash(token), now);
    if (!user) return unavailable();
    if (!*user) return Refusal{RefusalKind::NotFound, "link unknown or expired"};
    if (const auto problem = PasswordPolicy::problem(newPassword, (*user)->email, (*user)->name)) {
        return Refusal{RefusalKind::Malformed, *problem};
    }
    const auto hash = hasher_.hash(newPassword);
    if (!hash) return unavailable();
    // The clock is read again because lookup and hashing take time. The token is judged once more
    // here, and false means it expired or was used in between, so of two posts with one link only
    // one can succeed.
    const auto consumed = storage_.consumeReset(TokenCodec::hash(token), clock_.now(), *hash);
    if (!consumed) return unavailable();
    if (!*consumed) return Refusal{RefusalKind::NotFound, "link unknown or expired"};
    spdlog::info("password of account {} reset from {}; its sessions are revoked", (*user)->id, address);
    return Done{};
}

// Takes the account as an rvalue because the profile text is moved out of it; the caller must not
// read that text afterwards. The starting profile is returned without being stored.
Result<std::string> AccountService::profileOf(AuthAccount&& account) {
    if (account.profile) return std::move(*account.profile);
    if (!account.accountExists) return Refusal{RefusalKind::Unauthorized, "account no longer exists"};
    return startingProfile(account.name, account.email);
}

// The outcome arrives only through done, not as a return value. The text must already be a JSON
// object, and sentEmail must be the e-mail found in it, since a match skips parsing.
void AccountService::storeProfileThen(const AuthAccount& account, const std::string& text,
                                      const std::optional<std::string>& sentEmail,
                                      std::function<void(Result<Done>)> done) {
    if (!account.accountExists) return done(Refusal{RefusalKind::Unauthorized, "account no longer exists"});
    // The profile's e-mail is the account's: an upload cannot move a profile to another address.
    std::string body;
    // A missing sentEmail never equals the account's, so it takes the parsing path and gets the
    // e-mail filled in. On a match the text is stored byte for byte.
    if (sentEmail == account.email) {
        body = text;
    } else {
        auto profile = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
        profile["email"] = account.email;
        body = profile.dump();
    }
    // The callback owns done and captures neither this service nor the account reference, so it
    // stays valid if it runs after the caller's objects are gone.
    storage_.putProfileThen(account.auth.userId, std::move(body), clock_.now(),
                            [done = std::move(done)](Stored<bool> stored) {
                                if (stored) return done(Done{});
                                done(unavailable());
                            });
}

}  // namespace paso::server
