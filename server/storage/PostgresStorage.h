#pragma once

#include <memory>
#include <string>
#include <vector>

#include "storage/Storage.h"

namespace pqxx {
class transaction_base;
}  // namespace pqxx

namespace paso::server {

class PostgresPool;
template <class Job>
class BatchLane;

// The shared store for several server processes: every request is one committed transaction on a
// pooled connection (libpqxx allows one open transaction per connection), or, for the hot token reads
// and profile uploads, one row of a statement that a lane thread runs for many requests at once. The
// servers keep no state.
class PostgresStorage final : public Storage {
public:
    // A job of the batched lanes.
    struct ProfileUpload;
    struct AuthRead;

    // connections: the pool for requests; lanes: threads (each with a connection of its own) that read
    // auth tokens' accounts, many per round trip, and as many that store profile uploads, many per commit.
    static std::unique_ptr<PostgresStorage> open(const std::string& url, int connections, int lanes);
    ~PostgresStorage() override;

    Stored<bool> createUser(const NewUser& user) override;
    Stored<std::optional<UserRecord>> findUserByEmailKey(const std::string& emailKey) override;
    Stored<std::optional<UserRecord>> findUserById(std::int64_t userId) override;
    Stored<LoginFailures> loginFailures(const std::string& emailKey, const std::string& address) override;
    Stored<bool> putLoginFailures(const std::string& emailKey, const std::string& address,
                                  const LoginFailures& failures) override;
    Stored<bool> clearLoginFailures(const std::string& emailKey, const std::string& address) override;
    Stored<std::optional<UserRecord>> findResetUser(const std::string& tokenHash, std::int64_t now) override;
    Stored<bool> createSession(std::int64_t userId, const SessionTokens& tokens, std::int64_t now) override;
    Stored<std::optional<AuthLookup>> findAuth(const std::string& authHash) override;
    Stored<std::optional<AuthAccount>> findAuthAccount(const std::string& authHash,
                                                       bool withProfile) override;
    void findAuthAccountThen(std::string authHash, bool withProfile,
                             std::function<void(Stored<std::optional<AuthAccount>>)> done) override;
    Stored<std::optional<RefreshLookup>> findRefresh(const std::string& refreshHash) override;
    Stored<bool> rotateRefresh(const std::string& oldRefreshHash, const SessionTokens& next) override;
    Stored<bool> revokeSession(const std::string& sessionId) override;
    Stored<std::optional<std::string>> getProfile(std::int64_t userId) override;
    Stored<bool> putProfile(std::int64_t userId, const std::string& profileJson, std::int64_t now) override;
    void putProfileThen(std::int64_t userId, std::string profileJson, std::int64_t now,
                        std::function<void(Stored<bool>)> done) override;
    Stored<bool> addToDay(std::int64_t userId, const std::string& day, const DayUpload& upload,
                          std::int64_t maxDaySteps) override;
    Stored<KeyedDayAdd> addToDayOnce(std::int64_t userId, const std::string& day, const DayUpload& upload,
                                     std::int64_t maxDaySteps, const std::string& uploadKey,
                                     std::int64_t now) override;
    Stored<std::optional<DayRecord>> getDay(std::int64_t userId, const std::string& day) override;
    Stored<std::optional<std::string>> firstDay(std::int64_t userId) override;
    Stored<std::vector<DayRecord>> listDays(std::int64_t userId, const std::string& fromDay,
                                            const std::string& toDay) override;
    Stored<bool> createReset(std::int64_t userId, const std::string& tokenHash, std::int64_t expiresAt,
                             std::int64_t now) override;
    Stored<bool> consumeReset(const std::string& tokenHash, std::int64_t now,
                              const std::string& newPasswordHash) override;
    Stored<std::int64_t> queueMail(const std::string& recipient, const std::string& subject,
                                   const std::string& body, std::int64_t now) override;
    Stored<std::vector<MailMessage>> pendingMail(int limit) override;
    Stored<bool> markMailSent(std::int64_t mailId, std::int64_t now) override;
    Stored<bool> addCoupon(const Coupon& coupon, std::int64_t now) override;
    Stored<bool> removeCoupon(const std::string& couponId) override;
    Stored<std::vector<Coupon>> listCoupons(const std::string& fromDate, std::int64_t offset,
                                            std::int64_t limit) override;
    Stored<std::int64_t> countCoupons(const std::string& fromDate) override;
    Stored<bool> purgeExpired(std::int64_t now, std::int64_t failuresBefore,
                              std::int64_t mailBefore) override;
    Stored<std::optional<AccountData>> accountData(std::int64_t userId) override;
    Stored<bool> deleteAccount(std::int64_t userId) override;
    Stored<bool> ping() override;
    // Every statement is a round trip to the database server.
    bool readsWait() const override { return true; }

private:
    PostgresStorage(std::unique_ptr<PostgresPool> pool, const std::string& url, int lanes);

    // Read: one reading statement; Statement: one writing statement, which commits on its own (with
    // synchronous_commit on, durably before it answers); Write: several statements in one transaction.
    enum class Access { Read, Statement, Write };
    // Run f on a pooled connection: a write of several statements inside one transaction, a single
    // statement without one (saving the BEGIN and COMMIT round trips). A database error is logged and
    // turns into an empty result.
    template <class F>
    auto run(const char* what, Access access, F&& f)
        -> Stored<decltype(f(std::declval<pqxx::transaction_base&>()))>;

    std::unique_ptr<PostgresPool> pool_;
    std::unique_ptr<BatchLane<ProfileUpload>> writers_;
    std::unique_ptr<BatchLane<AuthRead>> readers_;
};

}  // namespace paso::server
