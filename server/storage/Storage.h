#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace paso::server {

// Empty when the database call failed (already logged by the storage); a value otherwise.
template <class T>
using Stored = std::optional<T>;

struct NewUser {
    std::string name;
    std::string email;
    std::string emailKey;  // lower-cased e-mail: the unique lookup key
    std::string passwordHash;
    std::int64_t createdAt = 0;
    // Stored with the account, so that reading a profile never has to build one.
    std::string startingProfile;
};

struct UserRecord {
    std::int64_t id = 0;
    std::string name;
    std::string email;
    std::string passwordHash;
};

// Failed logins of one e-mail (an account or not) from one client address.
struct LoginFailures {
    std::int64_t failures = 0;
    std::int64_t lastFailure = 0;
    std::int64_t lockedUntil = 0;
};

// Hashes (never the raw values) of one session's three tokens and their expiry times.
struct SessionTokens {
    std::string sessionId;
    std::string companionHash;
    std::string authHash;
    std::int64_t authExpiresAt = 0;
    std::string refreshHash;
    std::int64_t refreshExpiresAt = 0;
};

struct AuthLookup {
    std::int64_t userId = 0;
    std::string sessionId;
    std::string authHash;
    std::int64_t expiresAt = 0;
    bool revoked = false;
};

// An auth token's session with what a request needs of its account, read together in one query.
struct AuthAccount {
    AuthLookup auth;
    bool accountExists = false;
    std::string name;
    std::string email;
    std::optional<std::string> profile;  // only when asked for, and only when one is stored
};

struct RefreshLookup {
    std::int64_t userId = 0;
    std::string sessionId;
    std::string refreshHash;
    std::string companionHash;
    std::int64_t expiresAt = 0;
    bool used = false;
    bool revoked = false;
    std::int64_t sessionCreatedAt = 0;
};

struct SleepValues {
    double sleepDuration = 0;
    double deepSleep = 0;
    double lightSleep = 0;
    std::int64_t interruptions = 0;
    double sleepRating = 0;
};

struct DayRecord {
    std::string day;  // YYYY-MM-DD in the service's time zone
    std::int64_t steps = 0;
    double distance = 0;
    double calories = 0;
    SleepValues sleep;
};

struct DayUpload {
    std::int64_t steps = 0;
    double distance = 0;
    double calories = 0;
    std::optional<SleepValues> sleep;  // absent: the stored night stays
};

// How long an upload key is remembered: longer than the oldest day an upload may still name.
constexpr std::int64_t kUploadKeyLifetime = std::int64_t{90} * 86400;

enum class KeyedDayAdd {
    Added,      // stored, the key with it
    OverLimit,  // the day's steps would pass the limit; nothing stored, the key neither
    Repeated,   // the key was already stored: nothing changed
};

struct Coupon {
    std::string id;
    std::int64_t rewardId = 0;
    std::string title;
    std::int64_t totalSteps = 0;
    std::int64_t total = 0;
    std::string expirationDate;  // YYYY-MM-DD
};

struct MailMessage {
    std::int64_t id = 0;
    std::string recipient;
    std::string subject;
    std::string body;
};

// Everything kept for one account, as its export shows it: no password hash, no token hash, no
// mail body (it may hold a reset link that still works).
struct AccountData {
    std::int64_t id = 0;
    std::string name;
    std::string email;
    std::int64_t createdAt = 0;
    std::optional<std::string> profile;  // the last PATCH, as stored
    std::int64_t profileUpdatedAt = 0;
    std::vector<DayRecord> days;  // oldest first
    struct Session {
        std::int64_t createdAt = 0;
        bool revoked = false;
        std::vector<std::int64_t> authExpiries;
        std::vector<std::pair<std::int64_t, bool>> refreshTokens;  // expiry, used
    };
    std::vector<Session> sessions;
    struct ResetLink {
        std::int64_t createdAt = 0;
        std::int64_t expiresAt = 0;
        bool used = false;
    };
    std::vector<ResetLink> resetLinks;
    struct Mail {
        std::string subject;
        std::int64_t createdAt = 0;
        std::optional<std::int64_t> sentAt;
    };
    std::vector<Mail> mail;
    struct UploadKey {
        std::string key;
        std::string day;
        std::int64_t createdAt = 0;
    };
    std::vector<UploadKey> uploadKeys;
    struct LoginFailure {
        std::string address;
        std::int64_t failures = 0;
        std::int64_t lastFailure = 0;
        std::int64_t lockedUntil = 0;
    };
    std::vector<LoginFailure> loginFailures;
};

// Everything the service keeps. Implementations are thread safe and use parameterised SQL only.
class Storage {
public:
    virtual ~Storage() = default;

    // Whether a read is a round trip to another process (it then must not run on an I/O thread).
    virtual bool readsWait() const = 0;

    // false: the e-mail key is taken.
    virtual Stored<bool> createUser(const NewUser& user) = 0;
    virtual Stored<std::optional<UserRecord>> findUserByEmailKey(const std::string& emailKey) = 0;
    virtual Stored<std::optional<UserRecord>> findUserById(std::int64_t userId) = 0;
    // All zero when none are stored.
    virtual Stored<LoginFailures> loginFailures(const std::string& emailKey, const std::string& address) = 0;
    virtual Stored<bool> putLoginFailures(const std::string& emailKey, const std::string& address,
                                          const LoginFailures& failures) = 0;
    virtual Stored<bool> clearLoginFailures(const std::string& emailKey, const std::string& address) = 0;

    virtual Stored<bool> createSession(std::int64_t userId, const SessionTokens& tokens,
                                       std::int64_t now) = 0;
    virtual Stored<std::optional<AuthLookup>> findAuth(const std::string& authHash) = 0;
    // The token's session and its account (with the stored profile when withProfile), in one read.
    virtual Stored<std::optional<AuthAccount>> findAuthAccount(const std::string& authHash,
                                                               bool withProfile) = 0;
    // findAuthAccount without waiting: done gets the outcome on a thread of the storage's. This one
    // calls findAuthAccount and then done on the calling thread.
    virtual void findAuthAccountThen(std::string authHash, bool withProfile,
                                     std::function<void(Stored<std::optional<AuthAccount>>)> done);
    virtual Stored<std::optional<RefreshLookup>> findRefresh(const std::string& refreshHash) = 0;
    // Marks the old refresh token used and stores the new tokens, atomically. false: it was already used.
    virtual Stored<bool> rotateRefresh(const std::string& oldRefreshHash, const SessionTokens& next) = 0;
    virtual Stored<bool> revokeSession(const std::string& sessionId) = 0;

    virtual Stored<std::optional<std::string>> getProfile(std::int64_t userId) = 0;
    virtual Stored<bool> putProfile(std::int64_t userId, const std::string& profileJson,
                                    std::int64_t now) = 0;
    // putProfile without waiting for it: done gets the outcome once the profile is durable (or lost),
    // on a thread of the storage's. This one calls putProfile and then done on the calling thread.
    virtual void putProfileThen(std::int64_t userId, std::string profileJson, std::int64_t now,
                                std::function<void(Stored<bool>)> done);

    // Adds to the day's totals. false: the day's steps would pass maxDaySteps, nothing stored.
    virtual Stored<bool> addToDay(std::int64_t userId, const std::string& day, const DayUpload& upload,
                                  std::int64_t maxDaySteps) = 0;
    // The same, once per upload key of the account: the key is stored with the day in the same
    // transaction, and a key already stored changes nothing and answers Repeated.
    virtual Stored<KeyedDayAdd> addToDayOnce(std::int64_t userId, const std::string& day,
                                             const DayUpload& upload, std::int64_t maxDaySteps,
                                             const std::string& uploadKey, std::int64_t now) = 0;
    virtual Stored<std::optional<DayRecord>> getDay(std::int64_t userId, const std::string& day) = 0;
    virtual Stored<std::optional<std::string>> firstDay(std::int64_t userId) = 0;
    // Stored days in [fromDay, toDay], newest first.
    virtual Stored<std::vector<DayRecord>> listDays(std::int64_t userId, const std::string& fromDay,
                                                    const std::string& toDay) = 0;

    // The account of a reset token that still works.
    virtual Stored<std::optional<UserRecord>> findResetUser(const std::string& tokenHash,
                                                            std::int64_t now) = 0;
    virtual Stored<bool> createReset(std::int64_t userId, const std::string& tokenHash,
                                     std::int64_t expiresAt, std::int64_t now) = 0;
    // Sets the password and revokes every session of the account. false: unknown, used or expired token.
    virtual Stored<bool> consumeReset(const std::string& tokenHash, std::int64_t now,
                                      const std::string& newPasswordHash) = 0;

    virtual Stored<std::int64_t> queueMail(const std::string& recipient, const std::string& subject,
                                           const std::string& body, std::int64_t now) = 0;
    virtual Stored<std::vector<MailMessage>> pendingMail(int limit) = 0;
    // Clears the body as well: a sent reset link has no business staying in the database.
    virtual Stored<bool> markMailSent(std::int64_t mailId, std::int64_t now) = 0;

    virtual Stored<bool> addCoupon(const Coupon& coupon, std::int64_t now) = 0;
    virtual Stored<bool> removeCoupon(const std::string& couponId) = 0;
    // Coupons expiring on or after fromDate, fewest steps first; an empty fromDate lists all.
    virtual Stored<std::vector<Coupon>> listCoupons(const std::string& fromDate, std::int64_t offset,
                                                    std::int64_t limit) = 0;
    virtual Stored<std::int64_t> countCoupons(const std::string& fromDate) = 0;

    // Drops expired tokens, upload keys older than the days a late upload may reach, login failures
    // last seen before failuresBefore and undelivered mail queued before mailBefore (its link no
    // longer works), so those tables do not grow without bound.
    virtual Stored<bool> purgeExpired(std::int64_t now, std::int64_t failuresBefore,
                                      std::int64_t mailBefore) = 0;

    // Everything kept for the account; empty when there is no such account.
    virtual Stored<std::optional<AccountData>> accountData(std::int64_t userId) = 0;
    // Removes the account and every row that belongs to it, in one transaction; its sessions and
    // tokens go with it. false: no such account.
    virtual Stored<bool> deleteAccount(std::int64_t userId) = 0;

    // A trivial read: true while the database answers.
    virtual Stored<bool> ping() = 0;
};

// Opens a SQLite file or, for a postgresql:// (or postgres://) URL, a PostgreSQL database, and migrates
// its schema. nullptr (logged) when it cannot.
// connections: for the worker pools; ioReaders: more for reads on the I/O threads, where a storage's
// reads do not wait (Storage::readsWait); lanes: on PostgreSQL, the threads that take the asynchronous
// reads and the profile uploads (as many of each), many per round trip.
std::unique_ptr<Storage> openStorage(const std::string& database, int connections, int ioReaders = 0,
                                     int lanes = 2);

}  // namespace paso::server
