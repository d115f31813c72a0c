#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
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

    // The last profile accepted for the account, or its starting profile.
    Result<std::string> profile(std::int64_t userId);
    Result<Done> storeProfile(std::int64_t userId, const std::string& text, nlohmann::ordered_json& profile);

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
