#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/Refusal.h"

namespace paso::server {

class PasswordHasher;
class RateLimiter;
class ServerClock;
class SessionService;
class Storage;
struct ServerSettings;

// What a parent can do with the account's data: take all of it out, or delete all of it.
class AccountDataService {
public:
    AccountDataService(Storage& storage, const ServerClock& clock, PasswordHasher& hasher,
                       RateLimiter& limiter, SessionService& sessions, const ServerSettings& settings);

    // Everything stored for the signed-in account as one JSON document.
    Result<std::string> exportData(const std::string& authToken, const std::string& address);
    // Deletes the signed-in account and every row that belongs to it once the password is given
    // again; its tokens stop working with it.
    // No password (a body without one): 400, once the token is known to be good.
    Result<Done> deleteAccount(const std::string& authToken, const std::optional<std::string>& password,
                               const std::string& address);

private:
    Storage& storage_;
    const ServerClock& clock_;
    PasswordHasher& hasher_;
    RateLimiter& limiter_;
    SessionService& sessions_;
    const ServerSettings& settings_;
};

}  // namespace paso::server
