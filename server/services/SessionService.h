#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "services/Refusal.h"
#include "storage/Storage.h"

namespace paso::server {

class ServerClock;

// The three values a client keeps: "auth" opens requests, "rauth" buys a new set once, "encrypted"
// ties that refresh token to its session.
struct IssuedTokens {
    std::string auth;
    std::string rauth;
    std::string encrypted;
};

// Session tokens: issue, check, rotate. A refresh token works once; presenting a used one again means
// it was copied, so the whole session is revoked.
class SessionService {
public:
    // sessionLifetime bounds a session from its login on: refreshes never carry it past that.
    SessionService(Storage& storage, const ServerClock& clock, std::int64_t authLifetime,
                   std::int64_t refreshLifetime, std::int64_t sessionLifetime);

    Result<IssuedTokens> open(std::int64_t userId);
    // The account id behind a live auth token.
    Result<std::int64_t> authenticate(const std::string& authToken);
    // The same checks, with the token's account (and its stored profile when withProfile) read in
    // the same query.
    Result<AuthAccount> authenticateAccount(const std::string& authToken, bool withProfile);
    // The same without waiting for the database: done gets the outcome, on the calling thread or on
    // one of the storage's.
    void authenticateAccountThen(const std::string& authToken, bool withProfile,
                                 std::function<void(Result<AuthAccount>)> done);
    Result<IssuedTokens> refresh(const std::string& refreshToken, const std::string& encrypted);
    // Revokes the session of a live auth token: none of its tokens works afterwards.
    Result<Done> logout(const std::string& authToken, const std::string& address);

private:
    IssuedTokens mint(const std::string& sessionId, std::int64_t now, std::int64_t sessionEnd,
                      SessionTokens& stored) const;
    Result<AuthLookup> live(const std::string& authToken);
    // The refusal for what the storage found for the hash `presented`, or the account.
    Result<AuthAccount> accountOf(Stored<std::optional<AuthAccount>> found,
                                  const std::string& presented) const;
    // Why a stored token presented as the hash `presented` does not open requests; none when it does.
    std::optional<Refusal> refusalFor(const AuthLookup& found, const std::string& presented) const;

    Storage& storage_;
    const ServerClock& clock_;
    std::int64_t authLifetime_;
    std::int64_t refreshLifetime_;
    std::int64_t sessionLifetime_;
};

}  // namespace paso::server
