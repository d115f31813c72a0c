/*
 * Opens login sessions, checks their tokens, and renews or ends them. The client gets random
 * tokens while the storage gets only their hashes, so each check hashes what was presented and
 * looks that up. live and accountOf turn the lookup into a refusal or a result, sharing refusalFor
 * for the token's own state. refresh replaces all three tokens within the same session and treats
 * a second use of a refresh token as a reason to revoke that session. Storage answers are
 * two-layered: an empty outer value means the storage failed, an empty inner one that no such
 * token exists.
 */
#include "services/SessionService.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "services/ServerClock.h"
#include "services/TokenCodec.h"
#include "storage/Storage.h"

namespace paso::server {

namespace {

Refusal unavailable() { return Refusal{RefusalKind::Unavailable, "service unavailable, try again later", 5}; }
Refusal unauthorized(const char* why) { return Refusal{RefusalKind::Unauthorized, why, 0}; }

}  // namespace

SessionService::SessionService(Storage& storage, const ServerClock& clock, std::int64_t authLifetime,
                               std::int64_t refreshLifetime, std::int64_t sessionLifetime)
    : storage_(storage),
      clock_(clock),
      authLifetime_(authLifetime),
      refreshLifetime_(refreshLifetime),
      sessionLifetime_(sessionLifetime) {}

// Returns the plain tokens for the client and fills stored with their hashes and expiry times,
// without writing anything; open and refresh each save stored in their own way.
IssuedTokens SessionService::mint(const std::string& sessionId, std::int64_t now, std::int64_t sessionEnd,
                                  SessionTokens& stored) const {
    IssuedTokens issued{TokenCodec::randomToken(), TokenCodec::randomToken(), TokenCodec::randomToken()};
    stored.sessionId = sessionId;
    stored.authHash = TokenCodec::hash(issued.auth);
    // No token outlives its session: with a lifetime of 900 and 300 seconds of session left, it
    // expires after 300.
    stored.authExpiresAt = std::min(now + authLifetime_, sessionEnd);
    stored.refreshHash = TokenCodec::hash(issued.rauth);
    stored.refreshExpiresAt = std::min(now + refreshLifetime_, sessionEnd);
    stored.companionHash = TokenCodec::hash(issued.encrypted);
    return issued;
}

Result<IssuedTokens> SessionService::open(std::int64_t userId) {
    const auto now = clock_.now();
    SessionTokens stored;
    IssuedTokens issued = mint(TokenCodec::randomToken(), now, now + sessionLifetime_, stored);
    // The tokens are returned only once the session is stored, so a client never holds tokens the
    // storage did not accept.
    if (!storage_.createSession(userId, stored, now)) return unavailable();
    return issued;
}

Result<std::int64_t> SessionService::authenticate(const std::string& authToken) {
    const auto found = live(authToken);
    if (!found.ok()) return found.refusal;
    return found.value->userId;
}

Result<Done> SessionService::logout(const std::string& authToken, const std::string& address) {
    // Logging out needs a token that is still valid; an expired or revoked one is refused like any
    // other request.
    const auto found = live(authToken);
    if (!found.ok()) return found.refusal;
    if (!storage_.revokeSession(found.value->sessionId)) return unavailable();
    spdlog::info("account {} logged out from {}", found.value->userId, address);
    return Done{};
}

Result<AuthLookup> SessionService::live(const std::string& authToken) {
    if (authToken.empty()) return unauthorized("missing auth token");
    const std::string presented = TokenCodec::hash(authToken);
    const auto found = storage_.findAuth(presented);
    if (!found) return unavailable();
    if (!*found) return unauthorized("unknown token");
    if (auto refusal = refusalFor(**found, presented)) return std::move(*refusal);
    return **found;
}

Result<AuthAccount> SessionService::authenticateAccount(const std::string& authToken, bool withProfile) {
    if (authToken.empty()) return unauthorized("missing auth token");
    const std::string presented = TokenCodec::hash(authToken);
    return accountOf(storage_.findAuthAccount(presented, withProfile), presented);
}

void SessionService::authenticateAccountThen(const std::string& authToken, bool withProfile,
                                             std::function<void(Result<AuthAccount>)> done) {
    // An empty token is answered at once on the caller's thread; otherwise done is called from the
    // storage's callback. That callback uses this object, which must still exist by then.
    if (authToken.empty()) return done(unauthorized("missing auth token"));
    std::string presented = TokenCodec::hash(authToken);
    storage_.findAuthAccountThen(
        presented, withProfile,
        [this, presented, done = std::move(done)](Stored<std::optional<AuthAccount>> found) {
            done(accountOf(std::move(found), presented));
        });
}

// Shared by the direct and the callback form, so both refuse for the same reasons.
Result<AuthAccount> SessionService::accountOf(Stored<std::optional<AuthAccount>> found,
                                              const std::string& presented) const {
    if (!found) return unavailable();
    if (!*found) return unauthorized("unknown token");
    if (auto refusal = refusalFor((*found)->auth, presented)) return std::move(*refusal);
    return std::move(**found);
}

std::optional<Refusal> SessionService::refusalFor(const AuthLookup& found,
                                                  const std::string& presented) const {
    if (!TokenCodec::equal(found.authHash, presented)) return unauthorized("unknown token");
    if (found.revoked) return unauthorized("session revoked");
    // The expiry second itself is already too late: a token expiring at 1000 works at 999 and is
    // refused at 1000.
    if (clock_.now() >= found.expiresAt) return unauthorized("token expired");
    return std::nullopt;
}

Result<IssuedTokens> SessionService::refresh(const std::string& refreshToken, const std::string& encrypted) {
    if (refreshToken.empty()) return unauthorized("missing refresh token");
    const std::string presented = TokenCodec::hash(refreshToken);
    const auto found = storage_.findRefresh(presented);
    if (!found) return unavailable();
    if (!*found || !TokenCodec::equal((*found)->refreshHash, presented))
        return unauthorized("unknown refresh token");
    const RefreshLookup& r = **found;
    if (r.revoked) return unauthorized("session revoked");
    // Checked before expiry, so reusing an old token revokes the session even when that token has
    // since expired. Either the client or someone else holds a copy, and revoking stops both.
    if (r.used) {
        spdlog::warn("refresh token reused; session of account {} revoked", r.userId);
        if (!storage_.revokeSession(r.sessionId)) return unavailable();
        return unauthorized("refresh token already used; session revoked");
    }
    const auto now = clock_.now();
    if (now >= r.expiresAt) return unauthorized("refresh token expired");
    // Counted from the session's creation rather than from now, so refreshing never extends the
    // session past its full lifetime.
    const std::int64_t sessionEnd = r.sessionCreatedAt + sessionLifetime_;
    if (now >= sessionEnd) return unauthorized("session over; log in again");
    // The companion token issued along with the refresh token must come back too. A mismatch is
    // refused before anything is rotated, so the session and its tokens stay as they were.
    if (encrypted.empty() || !TokenCodec::equal(r.companionHash, TokenCodec::hash(encrypted))) {
        return Refusal{RefusalKind::Forbidden, "refresh token does not belong to this session", 0};
    }
    SessionTokens next;
    IssuedTokens issued = mint(r.sessionId, now, sessionEnd, next);
    // Two requests can both pass the used check above, so the storage has the last word on which
    // one rotates the token. The new tokens count only if this succeeds.
    const auto rotated = storage_.rotateRefresh(presented, next);
    if (!rotated) return unavailable();
    if (!*rotated) {
        // Another request rotated this token first: the same token was presented twice.
        spdlog::warn("refresh token raced; session of account {} revoked", r.userId);
        // The losing request ends the session, which also cuts off the tokens the winner just
        // received.
        if (!storage_.revokeSession(r.sessionId)) return unavailable();
        return unauthorized("refresh token already used; session revoked");
    }
    return issued;
}

}  // namespace paso::server
