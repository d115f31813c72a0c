#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "services/Refusal.h"
#include "services/SessionService.h"

namespace paso::server {

class Storage;
class ServerClock;
class PasswordHasher;
class RateLimiter;
class Mailer;
struct ServerSettings;
struct AuthAccount;

// Accounts: sign-up, login, password reset, and the account's copy of the profile.
class AccountService {
public:
    AccountService(Storage& storage, const ServerClock& clock, PasswordHasher& hasher, RateLimiter& limiter,
                   SessionService& sessions, Mailer& mailer, const ServerSettings& settings);

    Result<Done> signup(const std::string& name, const std::string& email, const std::string& password,
                        const std::string& address);
    Result<IssuedTokens> login(const std::string& email, const std::string& password,
                               const std::string& address);
    Result<Done> requestReset(const std::string& email, const std::string& address);
    Result<Done> completeReset(const std::string& token, const std::string& newPassword,
                               const std::string& address);

    // The last profile accepted for the token's account, or its starting profile.
    static Result<std::string> profileOf(AuthAccount&& account);
    // Stores a profile (a JSON object) for the token's account under the account's own e-mail; done
    // gets the outcome once it is durable, on the storage's thread. sentEmail: the text's top-level
    // "email" when it holds one string, which keeps the text as sent when it is the account's.
    void storeProfileThen(const AuthAccount& account, const std::string& text,
                          const std::optional<std::string>& sentEmail,
                          std::function<void(Result<Done>)> done);

    static bool validEmail(const std::string& email);
    static std::string startingProfile(const std::string& name, const std::string& email);

private:
    std::int64_t limited(const std::string& scope, const std::string& address, const std::string& account,
                         std::int64_t now);
    std::string resetLink(const std::string& token) const;

    Storage& storage_;
    const ServerClock& clock_;
    PasswordHasher& hasher_;
    RateLimiter& limiter_;
    SessionService& sessions_;
    Mailer& mailer_;
    const ServerSettings& settings_;
};

}  // namespace paso::server
