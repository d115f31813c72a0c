#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "storage/Storage.h"

namespace paso::server {

class SqliteConnection;

// The embedded store: one file in WAL mode with synchronous=FULL, so an acknowledged write survives a
// crash. Reads use a small pool of connections. Every write goes to one writer thread, which is how
// SQLite wants writers serialised; it commits the writes waiting at that moment together (each in its
// own savepoint), so concurrent writers share one fsync instead of queueing for one each.
class SqliteStorage final : public Storage {
public:
    static std::unique_ptr<SqliteStorage> open(const std::string& path, int readers);
    ~SqliteStorage() override;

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
    Stored<std::optional<RefreshLookup>> findRefresh(const std::string& refreshHash) override;
    Stored<bool> rotateRefresh(const std::string& oldRefreshHash, const SessionTokens& next) override;
    Stored<bool> revokeSession(const std::string& sessionId) override;
    Stored<std::optional<std::string>> getProfile(std::int64_t userId) override;
    Stored<bool> putProfile(std::int64_t userId, const std::string& profileJson, std::int64_t now) override;
    // Queued for the writer, which calls done once the commit is on disk: no thread waits for it.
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
    // Reads run in-process on a connection of their own and, under WAL, never wait for the writer.
    bool readsWait() const override { return false; }

private:
    SqliteStorage();

    // Run f with a pooled reader, or with the writer inside one transaction; a database error is logged
    // and turns into an empty result.
    template <class F>
    auto read(const char* what, F&& f) -> Stored<decltype(f(std::declval<SqliteConnection&>()))>;
    template <class F>
    auto write(const char* what, F&& f) -> Stored<decltype(f(std::declval<SqliteConnection&>()))>;

    struct WriteJob {
        const char* what;
        std::function<void(SqliteConnection&)> run;
        // Called on the writer thread once the batch is committed (true) or lost (false).
        std::function<void(bool)> finish;
    };
    void enqueue(std::unique_ptr<WriteJob> job);
    void writerLoop();
    void commitBatch(std::vector<std::unique_ptr<WriteJob>>& batch);

    // A reader connection with the flag that lends it to one thread at a time.
    struct Reader {
        std::atomic<bool> busy{false};
        std::unique_ptr<SqliteConnection> connection;
    };
    Reader& lendReader();
    bool tryLend(Reader*& lent);
    void returnReader(Reader& reader);

    std::unique_ptr<SqliteConnection> writer_;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<std::unique_ptr<WriteJob>> queue_;
    bool stopping_ = false;
    std::thread writerThread_;
    // As many readers as threads that read, so each thread finds its own free without a lock; a thread
    // beyond them waits for one to come back.
    std::vector<std::unique_ptr<Reader>> readers_;
    std::atomic<int> waitingReaders_{0};
    std::mutex readersMutex_;
    std::condition_variable readerFree_;
};

}  // namespace paso::server
