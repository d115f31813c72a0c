/*
 * Keeps accounts, sessions, mail, wristband days and coupons in PostgreSQL through libpqxx. open
 * brings the schema up to date before it hands out a storage object. Most methods give a lambda to
 * run, which lends it a pooled connection, picks the kind of transaction and turns a database
 * error into an empty result. The two methods ending in Then queue a job for a BatchLane instead,
 * whose threads hold connections outside the pool and answer through a callback. An empty outer
 * Stored therefore means that the database failed, while false or an empty inner value is an
 * answer.
 */
#include "storage/PostgresStorage.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <pqxx/pqxx>
#include <thread>

namespace paso::server {

namespace {

// Must equal the highest version that open writes: a database with a higher one is refused, and a
// step beyond it would lock this server out at its next start.
constexpr int kSchemaVersion = 3;
// Several servers may start at once against one database; this advisory lock orders their migrations.
constexpr long kMigrationLock = 0x70617330;

// A database that has recorded version 1 does not run this script again, so a later change to the
// tables needs a new version with its own script. The REFERENCES clauses also fix the order of
// work elsewhere: a session before its tokens, and an account's rows gone before the account.
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE users(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  failed_logins BIGINT NOT NULL DEFAULT 0,
  locked_until BIGINT NOT NULL DEFAULT 0);
CREATE TABLE profiles(
  user_id BIGINT PRIMARY KEY REFERENCES users(id),
  body TEXT NOT NULL,
  updated_at BIGINT NOT NULL);
CREATE TABLE sessions(
  id TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL REFERENCES users(id),
  companion_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  revoked BOOLEAN NOT NULL DEFAULT FALSE);
CREATE INDEX sessions_by_user ON sessions(user_id);
CREATE TABLE auth_tokens(
  hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id),
  expires_at BIGINT NOT NULL);
CREATE INDEX auth_tokens_by_expiry ON auth_tokens(expires_at);
CREATE TABLE refresh_tokens(
  hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id),
  expires_at BIGINT NOT NULL,
  used BOOLEAN NOT NULL DEFAULT FALSE);
CREATE TABLE reset_tokens(
  hash TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL REFERENCES users(id),
  expires_at BIGINT NOT NULL,
  used BOOLEAN NOT NULL DEFAULT FALSE,
  created_at BIGINT NOT NULL);
CREATE TABLE mail_outbox(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  sent_at BIGINT);
CREATE TABLE wristband_days(
  user_id BIGINT NOT NULL REFERENCES users(id),
  day TEXT NOT NULL,
  steps BIGINT NOT NULL,
  distance DOUBLE PRECISION NOT NULL,
  calories DOUBLE PRECISION NOT NULL,
  sleep_duration DOUBLE PRECISION NOT NULL,
  deep_sleep DOUBLE PRECISION NOT NULL,
  light_sleep DOUBLE PRECISION NOT NULL,
  interruptions BIGINT NOT NULL,
  sleep_rating DOUBLE PRECISION NOT NULL,
  PRIMARY KEY(user_id, day));
CREATE TABLE coupons(
  id TEXT PRIMARY KEY,
  reward_id BIGINT NOT NULL,
  title TEXT NOT NULL,
  total_steps BIGINT NOT NULL,
  total BIGINT NOT NULL,
  expiration_date TEXT NOT NULL,
  created_at BIGINT NOT NULL);
)sql";

// Upload keys: a repeated wristband upload is recognised and changes nothing.
constexpr const char* kSchemaV2 = R"sql(
CREATE TABLE wristband_upload_keys(
  user_id BIGINT NOT NULL REFERENCES users(id),
  upload_key TEXT NOT NULL,
  day TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  PRIMARY KEY(user_id, upload_key));
CREATE INDEX wristband_upload_keys_by_age ON wristband_upload_keys(created_at);
)sql";

// Failed logins per e-mail and address replace the per-account counters of version 1 (left unused).
constexpr const char* kSchemaV3 = R"sql(
CREATE TABLE login_failures(
  email_key TEXT NOT NULL,
  address TEXT NOT NULL,
  failures BIGINT NOT NULL,
  last_failure BIGINT NOT NULL,
  locked_until BIGINT NOT NULL,
  PRIMARY KEY(email_key, address));
CREATE INDEX login_failures_by_time ON login_failures(last_failure);
)sql";

// readUser reads these columns by position, so both must change together. The closing space lets
// callers append their WHERE.
constexpr const char* kUserColumns = "SELECT id, name, email, password_hash FROM users ";
// readDay depends on this column order in the same way.
constexpr const char* kDayColumns =
    "SELECT day, steps, distance, calories, sleep_duration, deep_sleep, light_sleep, interruptions, "
    "sleep_rating FROM wristband_days ";

// Runs sql as a prepared statement of the connection: PostgreSQL parses and plans each statement once
// per connection instead of on every call. Preparing an already prepared name with the same text is a
// no-op in libpqxx, and the statement is sent to the server on its first use.
template <class... Args>
pqxx::result execute(pqxx::transaction_base& w, const std::string& sql, Args&&... args) {
    // The name comes from the text alone, so calls with the same SQL on one connection share one
    // prepared statement. SQL must therefore carry its values as parameters: text built from
    // values would prepare a new statement for each value.
    const std::string name = "paso_" + std::to_string(std::hash<std::string>{}(sql));
    w.conn().prepare(name, sql);
    return w.exec_prepared(name, std::forward<Args>(args)...);
}

// Expects id, name, email and password hash in this order; findResetUser writes out its own SELECT
// to match. The columns are NOT NULL, so no null check is needed.
UserRecord readUser(const pqxx::row& r) {
    return UserRecord{r[0].as<std::int64_t>(), r[1].as<std::string>(), r[2].as<std::string>(),
                      r[3].as<std::string>()};
}

// sleep is filled in for each row, since its columns are NOT NULL: a day without a sleep record
// reads as zeros.
DayRecord readDay(const pqxx::row& r) {
    DayRecord d;
    d.day = r[0].as<std::string>();
    d.steps = r[1].as<std::int64_t>();
    d.distance = r[2].as<double>();
    d.calories = r[3].as<double>();
    d.sleep = SleepValues{r[4].as<double>(), r[5].as<double>(), r[6].as<double>(), r[7].as<std::int64_t>(),
                          r[8].as<double>()};
    return d;
}

// The session row must exist already, because both tables refer to it. The two inserts belong
// together, so callers run them under Access::Write, where a failure of the second also undoes the
// first.
void insertTokens(pqxx::transaction_base& w, const SessionTokens& t) {
    execute(w, "INSERT INTO auth_tokens(hash, session_id, expires_at) VALUES ($1, $2, $3)", t.authHash,
            t.sessionId, t.authExpiresAt);
    execute(w, "INSERT INTO refresh_tokens(hash, session_id, expires_at) VALUES ($1, $2, $3)", t.refreshHash,
            t.sessionId, t.refreshExpiresAt);
}

}  // namespace

// Connections are opened on demand up to a fixed number; a broken one is dropped and reopened later.
class PostgresPool {
public:
    // At least one connection is allowed, since with a size of 0 acquire would wait forever.
    PostgresPool(std::string url, int size) : url_(std::move(url)), size_(std::max(1, size)) {}

    // Gives an idle connection, opens a new one while fewer than size_ are counted, or else waits.
    // The caller hands a connection back with release, or calls discard and lets it go; doing
    // neither loses a slot for good. After a null result nothing is owed.
    std::unique_ptr<pqxx::connection> acquire() {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
        // The connection returned last is lent first.
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        // The slot is counted before connecting, so that other threads cannot pass the limit while
        // the lock is off. Connecting can be slow, and holding the lock would stop each acquire
        // and release meanwhile.
        ++open_;
        lock.unlock();
        try {
            return std::make_unique<pqxx::connection>(url_);
        } catch (const std::exception& e) {
            spdlog::error("cannot connect to PostgreSQL: {}", e.what());
            // Returns the slot counted above and wakes a waiting thread, which may then try to
            // connect itself.
            discard();
            return nullptr;
        }
    }

    // For a connection that is still usable and has no transaction left on it. open_ stays as it
    // is, because an idle connection keeps its slot.
    void release(std::unique_ptr<pqxx::connection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        free_.notify_one();
    }

    // Frees the slot of a connection that will not come back. The connection itself stays with the
    // caller, whose pointer closes it.
    void discard() {
        {
            std::lock_guard lock(mutex_);
            --open_;
        }
        free_.notify_one();
    }

private:
    std::string url_;
    int size_;
    // Counts the connections that are idle, lent out or being opened.
    int open_ = 0;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

// Threads that each keep a connection of their own and take every job waiting at that moment (up to
// kMaxBatch) for one statement: many requests then share one round trip and, for writes, one commit,
// without a thread per request waiting for the database. While one thread waits for its answer the
// next takes the jobs that came meanwhile. Jobs still waiting when it is destroyed are done first.
template <class Job>
class BatchLane {
public:
    // Also bounds the SQL: with three parameters per row a statement has at most 384, and a
    // connection prepares at most 128 sizes of it.
    static constexpr std::size_t kMaxBatch = 128;
    // Does a batch and calls each job's completion; the connection is null until it opens one, and
    // one that it resets is opened again for the next batch.
    using Handler = std::function<void(std::unique_ptr<pqxx::connection>&, std::vector<Job>&)>;

    // The threads start in the body, when the queue, the mutex and the handler are ready for them.
    BatchLane(int threads, Handler handle) : handle_(std::move(handle)) {
        for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { loop(); });
    }

    // The flag is set under the mutex, so a thread cannot miss it between testing its condition
    // and going to sleep. Joining waits for the queued jobs, so whatever their completions use
    // must outlive the lane.
    ~BatchLane() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        queued_.notify_all();
        for (auto& t : threads_) t.join();
    }

    // The threads hold a pointer to this object, so it must stay where it was built.
    BatchLane(const BatchLane&) = delete;
    BatchLane& operator=(const BatchLane&) = delete;

    // Takes only the queue's lock and does not wait for the database. The job's completion runs
    // later, on one of the lane's threads.
    void enqueue(Job job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        queued_.notify_one();
    }

private:
    void loop() {
        // Belongs to this thread alone and lives across batches, so it needs no lock and is not
        // reopened for each batch.
        std::unique_ptr<pqxx::connection> c;
        std::vector<Job> batch;
        std::unique_lock lock(mutex_);
        for (;;) {
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and every job has been answered
            // With 300 jobs waiting, three takes get 128, 128 and 44.
            const std::size_t n = std::min(queue_.size(), kMaxBatch);
            // Moves the jobs out in order of arrival; the erase below then removes the emptied
            // entries.
            batch.assign(std::make_move_iterator(queue_.begin()),
                         std::make_move_iterator(queue_.begin() + static_cast<std::ptrdiff_t>(n)));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
            // The lock is off while the batch runs, so new jobs can be queued and other threads
            // can take them. Nothing in this loop catches exceptions: one that leaves a completion
            // would end the process.
            lock.unlock();
            handle_(c, batch);
            // Destroys the answered jobs, and what their callbacks hold, before the thread goes
            // back to waiting.
            batch.clear();
            lock.lock();
        }
    }

    Handler handle_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

namespace {

// The text of a statement for n rows, made once per n: head, then n rows of `width` parameters each
// (row i's parameters numbered from width * i + 1, `row` turning the first number into the row's
// text), then tail.
template <class Row>
const std::string& rowsStatement(std::map<std::size_t, std::string>& texts, std::mutex& mutex, std::size_t n,
                                 const char* head, int width, Row row, const char* tail) {
    std::lock_guard lock(mutex);
    std::string& sql = texts[n];  // a map's entries stay where they are while others are added
    if (sql.empty()) {
        sql = head;
        for (std::size_t i = 0; i < n; ++i) {
            if (i) sql += ", ";
            // With a width of 3, row 0 uses $1 to $3, row 1 uses $4 to $6 and row 2 starts at 2 *
            // 3 + 1 = 7.
            sql += row(static_cast<int>(i) * width + 1);
        }
        sql += tail;
    }
    // Callers read the text after the lock is gone. That works because a filled entry is not
    // changed again.
    return sql;
}

std::string param(int n) { return "$" + std::to_string(n); }

}  // namespace

// One queued profile. done is called with true when it was stored and with an empty value
// otherwise, not with false.
struct PostgresStorage::ProfileUpload {
    std::int64_t userId = 0;
    std::string body;
    std::int64_t now = 0;
    std::function<void(Stored<bool>)> done;
};

// One queued token lookup. done gets an empty outer value when the database failed and an empty
// inner one when the hash is unknown.
struct PostgresStorage::AuthRead {
    std::string authHash;
    bool withProfile = false;
    std::function<void(Stored<std::optional<AuthAccount>>)> done;
};

namespace {

// Stores one row per profile with one statement that commits on its own; throws what libpqxx throws.
void upsertProfiles(pqxx::connection& c, const std::vector<const PostgresStorage::ProfileUpload*>& rows) {
    // Shared by the writer threads, hence the mutex that rowsStatement takes.
    static std::mutex mutex;
    static std::map<std::size_t, std::string> texts;
    // rows must not be empty and must name each account once: PostgreSQL refuses an ON CONFLICT DO
    // UPDATE that would change the same row twice in one statement.
    const std::string& sql = rowsStatement(
        texts, mutex, rows.size(), "INSERT INTO profiles(user_id, body, updated_at) VALUES ", 3,
        [](int first) {
            return "(" + param(first) + "::bigint, " + param(first + 1) + ", " + param(first + 2) +
                   "::bigint)";
        },
        " ON CONFLICT(user_id) DO UPDATE SET body = EXCLUDED.body, updated_at = EXCLUDED.updated_at");
    // All values travel as text in one flat list, three per row, in the order of the numbers in
    // the SQL; the casts there turn them back into numbers.
    std::vector<std::string> params;
    params.reserve(3 * rows.size());
    for (const auto* u : rows) {
        params.push_back(std::to_string(u->userId));
        params.push_back(u->body);
        params.push_back(std::to_string(u->now));
    }
    // The SQL depends only on the number of rows, so that number is enough to tell the statements
    // of a connection apart.
    const std::string name = "paso_put_profiles_" + std::to_string(rows.size());
    c.prepare(name, sql);
    // Without a surrounding transaction the statement commits by itself, saving the round trips of
    // BEGIN and COMMIT. It still stores all of its rows or none, so a failed batch can be started
    // over row by row.
    pqxx::nontransaction w(c);
    w.exec_prepared(name, pqxx::prepare::make_dynamic_params(params));
}

// Opens c when it is null and resets it when the connection is lost, so the next batch connects
// again. The answers wait until the database work is over, which gives each job exactly one,
// whichever path was taken.
void storeProfiles(const std::string& url, std::unique_ptr<pqxx::connection>& c,
                   std::vector<PostgresStorage::ProfileUpload>& batch) {
    // One row per account, the newest upload's, in account order: two threads' statements then lock
    // their rows in the same order and cannot deadlock. An older upload of the same account is
    // answered as stored, as it would be had it committed just before the newer one.
    std::vector<const PostgresStorage::ProfileUpload*> rows;
    rows.reserve(batch.size());
    for (const auto& u : batch) rows.push_back(&u);
    // The sort must be stable: uploads of one account keep their order of arrival, so the last of
    // each group is the newest.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->userId < b->userId; });
    std::vector<const PostgresStorage::ProfileUpload*> newest;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Keeps the last entry of each group: uploads for accounts 7, 3, 7 sort to 3, 7, 7, and
        // the 3 and the second 7 remain.
        if (i + 1 == rows.size() || rows[i + 1]->userId != rows[i]->userId) newest.push_back(rows[i]);
    }
    // Indexed like batch, not like newest, because the older uploads need an answer too.
    std::vector<char> stored(batch.size(), 0);
    // Marks each upload of the account, including those that a newer one replaced.
    const auto markStored = [&](std::int64_t userId) {
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (batch[i].userId == userId) stored[i] = 1;
        }
    };
    try {
        if (!c) c = std::make_unique<pqxx::connection>(url);
        try {
            upsertProfiles(*c, newest);
            // Each account in the batch has its newest upload in the statement, so its success
            // answers them all.
            std::fill(stored.begin(), stored.end(), 1);
        } catch (const pqxx::broken_connection&) {
            // Has to stand before the general handler, which would catch it too. Single retries on
            // a dead connection would only fail, so it goes on to the outer handler.
            throw;
        } catch (const std::exception& e) {
            // One upload that cannot be stored (its account deleted meanwhile) fails the statement:
            // each is tried alone, so only that one fails.
            spdlog::warn("storing {} profiles at once failed, storing them one by one: {}", newest.size(),
                         e.what());
            for (const auto* u : newest) {
                try {
                    // Each single statement commits by itself, so profiles stored before a later
                    // failure stay stored and stay marked.
                    upsertProfiles(*c, {u});
                    markStored(u->userId);
                } catch (const pqxx::broken_connection&) {
                    throw;
                } catch (const std::exception& one) {
                    spdlog::error("database call failed (store profile): {}", one.what());
                }
            }
        }
    } catch (const std::exception& e) {
        // Whether a commit in flight reached the disk is unknown: those uploads are reported lost, and
        // the client sends them again.
        spdlog::error("database connection lost (store profile): {}", e.what());
        // Only a null pointer makes the next batch connect again.
        c.reset();
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].done(stored[i] ? Stored<bool>(true) : Stored<bool>(std::nullopt));
    }
}

// The tokens' sessions and accounts (and profiles when asked) in one round trip; each row carries the
// number of the token it answers, so a token asked for twice gets its row twice.
void readAuthAccounts(const std::string& url, std::unique_ptr<pqxx::connection>& c,
                      std::vector<PostgresStorage::AuthRead>& batch) {
    static std::mutex mutex;
    static std::map<std::size_t, std::string> texts;
    // Each entry starts as a failure, so tokens are answered that way if connecting or the query
    // throws.
    std::vector<Stored<std::optional<AuthAccount>>> found(batch.size());
    try {
        if (!c) c = std::make_unique<pqxx::connection>(url);
        const std::string& sql = rowsStatement(
            texts, mutex, batch.size(),
            "SELECT q.i, s.user_id, s.id, t.hash, t.expires_at, s.revoked, u.id IS NOT NULL, u.name, "
            "u.email, CASE WHEN q.want THEN p.body END FROM (VALUES ",
            3,
            [](int first) {
                return "(" + param(first) + "::integer, " + param(first + 1) + "::text, " + param(first + 2) +
                       "::boolean)";
            },
            ") AS q(i, hash, want) JOIN auth_tokens t ON t.hash = q.hash JOIN sessions s ON s.id = "
            "t.session_id LEFT JOIN users u ON u.id = s.user_id LEFT JOIN profiles p ON p.user_id = "
            "s.user_id");
        std::vector<std::string> params;
        params.reserve(3 * batch.size());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // The position in the batch travels with the hash, because the joined rows may come
            // back in another order and unknown tokens give no row.
            params.push_back(std::to_string(i));
            params.push_back(batch[i].authHash);
            params.push_back(batch[i].withProfile ? "true" : "false");
        }
        const std::string name = "paso_auth_accounts_" + std::to_string(batch.size());
        c->prepare(name, sql);
        pqxx::nontransaction w(*c);
        const auto r = w.exec_prepared(name, pqxx::prepare::make_dynamic_params(params));
        // Done only after the query has succeeded: from here on a missing row means an unknown
        // token and no longer a failure.
        for (auto& f : found) f.emplace();  // a token without a row is unknown
        for (const auto& row : r) {
            const auto i = row[0].as<std::size_t>();
            if (i >= batch.size()) continue;
            // The LEFT JOIN keeps a token whose account row is gone: row[6] is then false, and
            // name and e-mail are null and read as empty strings.
            AuthAccount a{AuthLookup{row[1].as<std::int64_t>(), row[2].as<std::string>(),
                                     row[3].as<std::string>(), row[4].as<std::int64_t>(), row[5].as<bool>()},
                          row[6].as<bool>(), row[7].is_null() ? std::string() : row[7].as<std::string>(),
                          row[8].is_null() ? std::string() : row[8].as<std::string>(), std::nullopt};
            // The profile stays empty both when it was not asked for and when the account has
            // none.
            if (!row[9].is_null()) a.profile = row[9].as<std::string>();
            *found[i] = std::move(a);
        }
    } catch (const pqxx::broken_connection& e) {
        spdlog::error("database connection lost (find auth token): {}", e.what());
        c.reset();
        // Entries filled before the error are cleared as well, so the batch fails as a whole.
        std::fill(found.begin(), found.end(), std::nullopt);
    } catch (const std::exception& e) {
        spdlog::error("database call failed (find auth token): {}", e.what());
        // A failed statement can leave the connection usable; it is dropped only when it is
        // closed.
        if (c && !c->is_open()) c.reset();
        std::fill(found.begin(), found.end(), std::nullopt);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(std::move(found[i]));
}

}  // namespace

// url is copied into both handlers because the lane threads connect later, on their first batch.
// Lane connections come on top of the pool: with 8 pooled connections and 2 lanes there can be 8 +
// 2 + 2 = 12.
PostgresStorage::PostgresStorage(std::unique_ptr<PostgresPool> pool, const std::string& url, int lanes)
    : pool_(std::move(pool)),
      writers_(std::make_unique<BatchLane<ProfileUpload>>(
          lanes, [url](auto& c, auto& batch) { storeProfiles(url, c, batch); })),
      readers_(std::make_unique<BatchLane<AuthRead>>(
          lanes, [url](auto& c, auto& batch) { readAuthAccounts(url, c, batch); })) {}

// Defined here because the unique_ptr members need the complete pool and job types. Destroying the
// lanes first answers the jobs still in their queues.
PostgresStorage::~PostgresStorage() = default;

// Gives null, with the reason logged, when the database cannot be reached, has a newer schema or
// fails to migrate. All steps share one transaction, and PostgreSQL rolls back table changes too,
// so a failed migration leaves the schema as it was.
std::unique_ptr<PostgresStorage> PostgresStorage::open(const std::string& url, int connections, int lanes) {
    auto pool = std::make_unique<PostgresPool>(url, connections);
    auto c = pool->acquire();
    if (!c) return nullptr;
    try {
        pqxx::work w(*c);
        // Held until the transaction ends. A second server waits here and then reads the version
        // that the first one wrote, so it must come before the version is read.
        execute(w, "SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        w.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
        const auto r = w.exec("SELECT MAX(version) FROM schema_version");
        // MAX over an empty table is null, which stands for a new database.
        const int version = r[0][0].is_null() ? 0 : r[0][0].as<int>();
        if (version > kSchemaVersion) {
            spdlog::error("database schema {} is newer than this server ({})", version, kSchemaVersion);
            // Leaving without a commit rolls back and also gives up the advisory lock.
            return nullptr;
        }
        // The steps build on each other and run in order: a database at version 1 skips this one
        // and runs the next two. Each step adds its own row, and MAX finds the latest.
        if (version < 1) {
            w.exec(kSchemaV1);
            w.exec("INSERT INTO schema_version(version) VALUES (1)");
        }
        if (version < 2) {
            w.exec(kSchemaV2);
            w.exec("INSERT INTO schema_version(version) VALUES (2)");
        }
        if (version < 3) {
            w.exec(kSchemaV3);
            w.exec("INSERT INTO schema_version(version) VALUES (3)");
        }
        w.commit();
    } catch (const std::exception& e) {
        spdlog::error("cannot migrate the PostgreSQL schema: {}", e.what());
        return nullptr;
    }
    // The connection used for the migration becomes the pool's first idle one.
    pool->release(std::move(c));
    return std::unique_ptr<PostgresStorage>(new PostgresStorage(std::move(pool), url, lanes));
}

// Lends f a pooled connection and returns what f returns, or an empty value when there is no
// connection or a standard exception is thrown. what is only for the log. f must not keep w or
// run's connection slot beyond the call, and must not call run again: with one connection in the
// pool it would wait for itself.
template <class F>
auto PostgresStorage::run(const char* what, Access access, F&& f)
    -> Stored<decltype(f(std::declval<pqxx::transaction_base&>()))> {
    auto c = pool_->acquire();
    if (!c) return std::nullopt;
    try {
        Stored<decltype(f(std::declval<pqxx::transaction_base&>()))> value;
        // Read and Statement take the same path, where each statement commits by itself. Work
        // whose statements must stand or fall together needs Write.
        if (access != Access::Write) {
            pqxx::nontransaction w(*c);
            value = f(w);
        } else {
            pqxx::work w(*c);
            value = f(w);
            // Reached whatever f returns: a lambda that answers false must have left nothing
            // behind that needs undoing. An exception skips this line, and the transaction rolls
            // back when it is destroyed.
            w.commit();
        }
        // The block above has ended the transaction by now. That must happen before another thread
        // can get the connection.
        pool_->release(std::move(c));
        return value;
    } catch (const pqxx::broken_connection& e) {
        spdlog::error("database connection lost ({}): {}", what, e.what());
        // The connection is of no use any more; its slot goes back, and a later acquire opens a
        // new one.
        pool_->discard();
    } catch (const std::exception& e) {
        spdlog::error("database call failed ({}): {}", what, e.what());
        // An SQL error such as a broken constraint leaves the connection open, and it can be lent
        // again.
        if (c->is_open()) {
            pool_->release(std::move(c));
        } else {
            pool_->discard();
        }
    }
    return std::nullopt;
}

// Creates the account and its first profile in one transaction, so neither exists without the
// other. The answer is false when the e-mail key is already taken.
Stored<bool> PostgresStorage::createUser(const NewUser& u) {
    return run("create user", Access::Write, [&](pqxx::transaction_base& w) {
        const auto created =
            execute(w,
                    "INSERT INTO users(name, email, email_key, password_hash, created_at) "
                    "VALUES ($1, $2, $3, $4, $5) ON CONFLICT(email_key) DO NOTHING RETURNING id",
                    u.name, u.email, u.emailKey, u.passwordHash, u.createdAt);
        // RETURNING gives no row when the conflict clause skipped the insert. Nothing has been
        // written then, so committing is harmless.
        if (created.empty()) return false;
        execute(w, "INSERT INTO profiles(user_id, body, updated_at) VALUES ($1, $2, $3)",
                created[0][0].as<std::int64_t>(), u.startingProfile, u.createdAt);
        return true;
    });
}

// email_key is UNIQUE, so there is at most one row. The key must be passed in the same form in
// which createUser stored it.
Stored<std::optional<UserRecord>> PostgresStorage::findUserByEmailKey(const std::string& emailKey) {
    return run("find user", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<UserRecord> {
        const auto r = execute(w, std::string(kUserColumns) + "WHERE email_key = $1", emailKey);
        if (r.empty()) return std::nullopt;
        return readUser(r[0]);
    });
}

Stored<std::optional<UserRecord>> PostgresStorage::findUserById(std::int64_t userId) {
    return run("find user", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<UserRecord> {
        const auto r = execute(w, std::string(kUserColumns) + "WHERE id = $1", userId);
        if (r.empty()) return std::nullopt;
        return readUser(r[0]);
    });
}

// A pair without a row gives a default LoginFailures rather than an empty value, so the caller
// needs no case for it.
Stored<LoginFailures> PostgresStorage::loginFailures(const std::string& emailKey,
                                                     const std::string& address) {
    return run("read login failures", Access::Read, [&](pqxx::transaction_base& w) {
        const auto r = execute(w,
                               "SELECT failures, last_failure, locked_until FROM login_failures WHERE "
                               "email_key = $1 AND address = $2",
                               emailKey, address);
        if (r.empty()) return LoginFailures{};
        return LoginFailures{r[0][0].as<std::int64_t>(), r[0][1].as<std::int64_t>(),
                             r[0][2].as<std::int64_t>()};
    });
}

// Overwrites the counters with f's values and adds nothing to them: the caller has read the old
// ones and worked out the new ones.
Stored<bool> PostgresStorage::putLoginFailures(const std::string& emailKey, const std::string& address,
                                               const LoginFailures& f) {
    return run("record a failed login", Access::Statement, [&](pqxx::transaction_base& w) {
        execute(w,
                "INSERT INTO login_failures(email_key, address, failures, last_failure, locked_until) "
                "VALUES ($1, $2, $3, $4, $5) ON CONFLICT(email_key, address) DO UPDATE SET "
                "failures = excluded.failures, last_failure = excluded.last_failure, "
                "locked_until = excluded.locked_until",
                emailKey, address, f.failures, f.lastFailure, f.lockedUntil);
        return true;
    });
}

// Also true when there was nothing to clear.
Stored<bool> PostgresStorage::clearLoginFailures(const std::string& emailKey, const std::string& address) {
    return run("clear failed logins", Access::Statement, [&](pqxx::transaction_base& w) {
        execute(w, "DELETE FROM login_failures WHERE email_key = $1 AND address = $2", emailKey, address);
        return true;
    });
}

Stored<bool> PostgresStorage::createSession(std::int64_t userId, const SessionTokens& t, std::int64_t now) {
    return run("create session", Access::Write, [&](pqxx::transaction_base& w) {
        // The session goes first, because the token rows refer to it.
        execute(w, "INSERT INTO sessions(id, user_id, companion_hash, created_at) VALUES ($1, $2, $3, $4)",
                t.sessionId, userId, t.companionHash, now);
        insertTokens(w, t);
        return true;
    });
}

// Finds expired and revoked tokens as well; the caller has to judge by the expiry and the revoked
// flag in the result.
Stored<std::optional<AuthLookup>> PostgresStorage::findAuth(const std::string& authHash) {
    return run("find auth token", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<AuthLookup> {
        const auto r = execute(w,
                               "SELECT s.user_id, s.id, t.hash, t.expires_at, s.revoked FROM auth_tokens t "
                               "JOIN sessions s ON s.id = t.session_id WHERE t.hash = $1",
                               authHash);
        if (r.empty()) return std::nullopt;
        return AuthLookup{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                          r[0][3].as<std::int64_t>(), r[0][4].as<bool>()};
    });
}

// Does for one token, on a pooled connection, what readAuthAccounts does for a batch. The columns
// are the same except for the leading row number, so the positions here are one lower.
Stored<std::optional<AuthAccount>> PostgresStorage::findAuthAccount(const std::string& authHash,
                                                                    bool withProfile) {
    return run("find auth token", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<AuthAccount> {
        // One round trip for the token, its session, the account and (when asked) the profile.
        const auto r = execute(w,
                               "SELECT s.user_id, s.id, t.hash, t.expires_at, s.revoked, u.id IS NOT NULL, "
                               "u.name, u.email, CASE WHEN $2 THEN p.body END FROM auth_tokens t "
                               "JOIN sessions s ON s.id = t.session_id LEFT JOIN users u ON u.id = s.user_id "
                               "LEFT JOIN profiles p ON p.user_id = s.user_id WHERE t.hash = $1",
                               authHash, withProfile);
        if (r.empty()) return std::nullopt;
        const auto row = r[0];
        // The account is LEFT JOINed, so its name and e-mail may be null; row[5] says whether it
        // exists.
        AuthAccount a{AuthLookup{row[0].as<std::int64_t>(), row[1].as<std::string>(),
                                 row[2].as<std::string>(), row[3].as<std::int64_t>(), row[4].as<bool>()},
                      row[5].as<bool>(), row[6].is_null() ? std::string() : row[6].as<std::string>(),
                      row[7].is_null() ? std::string() : row[7].as<std::string>(), std::nullopt};
        if (!row[8].is_null()) a.profile = row[8].as<std::string>();
        return a;
    });
}

// Returns used, expired and revoked tokens too, with their flags. The companion hash belongs to
// the session and not to the token, so after a rotation an older refresh token is returned with
// the newest one.
Stored<std::optional<RefreshLookup>> PostgresStorage::findRefresh(const std::string& refreshHash) {
    return run(
        "find refresh token", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<RefreshLookup> {
            const auto r = execute(
                w,
                "SELECT s.user_id, s.id, t.hash, s.companion_hash, t.expires_at, t.used, s.revoked, "
                "s.created_at FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id WHERE t.hash = $1",
                refreshHash);
            if (r.empty()) return std::nullopt;
            return RefreshLookup{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(),
                                 r[0][2].as<std::string>(),  r[0][3].as<std::string>(),
                                 r[0][4].as<std::int64_t>(), r[0][5].as<bool>(),
                                 r[0][6].as<bool>(),         r[0][7].as<std::int64_t>()};
        });
}

// Spends the old refresh token and stores the next pair in one transaction. The answer is false,
// with nothing changed, when the token is unknown or already used; expiry is not looked at here.
Stored<bool> PostgresStorage::rotateRefresh(const std::string& oldRefreshHash, const SessionTokens& next) {
    return run("rotate refresh token", Access::Write, [&](pqxx::transaction_base& w) {
        // The row lock taken here makes a racing rotation wait, then see used = true and change nothing.
        if (execute(w, "UPDATE refresh_tokens SET used = TRUE WHERE hash = $1 AND NOT used", oldRefreshHash)
                .affected_rows() != 1) {
            return false;
        }
        // next.sessionId must name the old token's session: the update and the new tokens go by
        // it, and nothing here compares the two.
        execute(w, "UPDATE sessions SET companion_hash = $1 WHERE id = $2", next.companionHash,
                next.sessionId);
        insertTokens(w, next);
        return true;
    });
}

// The tokens stay in their tables; lookups report them together with the session's revoked flag.
// Revoking twice gives true both times, and false means that there is no such session.
Stored<bool> PostgresStorage::revokeSession(const std::string& sessionId) {
    return run("revoke session", Access::Statement, [&](pqxx::transaction_base& w) {
        return execute(w, "UPDATE sessions SET revoked = TRUE WHERE id = $1", sessionId).affected_rows() == 1;
    });
}

Stored<std::optional<std::string>> PostgresStorage::getProfile(std::int64_t userId) {
    return run("read profile", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<std::string> {
        const auto r = execute(w, "SELECT body FROM profiles WHERE user_id = $1", userId);
        if (r.empty()) return std::nullopt;
        // An existing row always has a body, so an empty inner value means only that the account
        // has no profile row.
        return r[0][0].as<std::string>();
    });
}

// Stores one profile over the pool and waits for the answer. As in the batched form, a later write
// replaces the whole body.
Stored<bool> PostgresStorage::putProfile(std::int64_t userId, const std::string& profileJson,
                                         std::int64_t now) {
    return run("store profile", Access::Statement, [&](pqxx::transaction_base& w) {
        execute(w,
                "INSERT INTO profiles(user_id, body, updated_at) VALUES ($1, $2, $3) "
                "ON CONFLICT(user_id) DO UPDATE SET body = EXCLUDED.body, updated_at = EXCLUDED.updated_at",
                userId, profileJson, now);
        return true;
    });
}

// Returns once the job is queued. done runs on a writer thread, after the other jobs of its batch
// are in the database as well; it should be brief and must not throw, since it holds up that
// thread.
void PostgresStorage::putProfileThen(std::int64_t userId, std::string profileJson, std::int64_t now,
                                     std::function<void(Stored<bool>)> done) {
    writers_->enqueue(ProfileUpload{userId, std::move(profileJson), now, std::move(done)});
}

// Queued in the same way for a reader thread, and the same rules hold for done.
void PostgresStorage::findAuthAccountThen(std::string authHash, bool withProfile,
                                          std::function<void(Stored<std::optional<AuthAccount>>)> done) {
    readers_->enqueue(AuthRead{std::move(authHash), withProfile, std::move(done)});
}

namespace {

// Adds an upload to the day's totals; false when the day's steps would pass the limit.
bool addUpload(pqxx::transaction_base& w, std::int64_t userId, const std::string& day, const DayUpload& up,
               std::int64_t maxDaySteps) {
    // An upload without sleep inserts zeros for a new day; on an existing day $11 is false and the
    // stored night stays.
    const SleepValues sleep = up.sleep.value_or(SleepValues{});
    // On an existing day steps, distance and calories are added, while sleep values are replaced.
    // The sum is checked in the same statement that writes it, under the row's lock, so two
    // uploads at once are both counted. With 9000 steps stored, 2000 more and a limit of 10000,
    // the WHERE fails, no row is touched and the result is false.
    return execute(w,
                   "INSERT INTO wristband_days(user_id, day, steps, distance, calories, sleep_duration, "
                   "deep_sleep, "
                   "light_sleep, interruptions, sleep_rating) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, "
                   "$10) "
                   "ON CONFLICT(user_id, day) DO UPDATE SET "
                   "steps = wristband_days.steps + EXCLUDED.steps, "
                   "distance = wristband_days.distance + EXCLUDED.distance, "
                   "calories = wristband_days.calories + EXCLUDED.calories, "
                   "sleep_duration = CASE WHEN $11 THEN EXCLUDED.sleep_duration ELSE "
                   "wristband_days.sleep_duration END, "
                   "deep_sleep = CASE WHEN $11 THEN EXCLUDED.deep_sleep ELSE wristband_days.deep_sleep END, "
                   "light_sleep = CASE WHEN $11 THEN EXCLUDED.light_sleep ELSE wristband_days.light_sleep "
                   "END, "
                   "interruptions = CASE WHEN $11 THEN EXCLUDED.interruptions ELSE "
                   "wristband_days.interruptions END, "
                   "sleep_rating = CASE WHEN $11 THEN EXCLUDED.sleep_rating ELSE wristband_days.sleep_rating "
                   "END "
                   "WHERE wristband_days.steps + EXCLUDED.steps <= $12",
                   userId, day, up.steps, up.distance, up.calories, sleep.sleepDuration, sleep.deepSleep,
                   sleep.lightSleep, sleep.interruptions, sleep.sleepRating, up.sleep.has_value(),
                   maxDaySteps)
               .affected_rows() == 1;
}

}  // namespace

// One statement does the whole work, so no wider transaction is needed.
Stored<bool> PostgresStorage::addToDay(std::int64_t userId, const std::string& day, const DayUpload& up,
                                       std::int64_t maxDaySteps) {
    return run("add wristband day", Access::Statement,
               [&](pqxx::transaction_base& w) { return addUpload(w, userId, day, up, maxDaySteps); });
}

// Writes the key and the totals in one transaction. If the connection breaks in between, neither
// remains, and the client can send the same key again.
Stored<KeyedDayAdd> PostgresStorage::addToDayOnce(std::int64_t userId, const std::string& day,
                                                  const DayUpload& up, std::int64_t maxDaySteps,
                                                  const std::string& uploadKey, std::int64_t now) {
    return run("add wristband day once", Access::Write, [&](pqxx::transaction_base& w) {
        // A racing upload with the same key waits here for the other transaction and then finds the key.
        const bool fresh = execute(w,
                                   "INSERT INTO wristband_upload_keys(user_id, upload_key, day, created_at) "
                                   "VALUES ($1, $2, $3, $4) ON CONFLICT(user_id, upload_key) DO NOTHING",
                                   userId, uploadKey, day, now)
                               .affected_rows() == 1;
        // Only account and key are compared: a repeat that names another day or other values
        // changes nothing either.
        if (!fresh) return KeyedDayAdd::Repeated;
        if (addUpload(w, userId, day, up, maxDaySteps)) return KeyedDayAdd::Added;
        // A refused upload leaves no key behind: the same key may be sent again.
        execute(w, "DELETE FROM wristband_upload_keys WHERE user_id = $1 AND upload_key = $2", userId,
                uploadKey);
        // Returned normally, so run commits; that is why the key had to be deleted by hand above.
        return KeyedDayAdd::OverLimit;
    });
}

// The inner value is empty when nothing was uploaded for that day.
Stored<std::optional<DayRecord>> PostgresStorage::getDay(std::int64_t userId, const std::string& day) {
    return run("read wristband day", Access::Read,
               [&](pqxx::transaction_base& w) -> std::optional<DayRecord> {
                   const auto r =
                       execute(w, std::string(kDayColumns) + "WHERE user_id = $1 AND day = $2", userId, day);
                   if (r.empty()) return std::nullopt;
                   return readDay(r[0]);
               });
}

// MIN works on the text because YYYY-MM-DD sorts in calendar order.
Stored<std::optional<std::string>> PostgresStorage::firstDay(std::int64_t userId) {
    return run(
        "first wristband day", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<std::string> {
            const auto r = execute(w, "SELECT MIN(day) FROM wristband_days WHERE user_id = $1", userId);
            // An aggregate gives a row even for an account without days; its value is null then.
            if (r.empty() || r[0][0].is_null()) return std::nullopt;
            return r[0][0].as<std::string>();
        });
}

// Both ends are included. WristbandService::list walks the rows alongside its own count of days
// and depends on the newest coming first.
Stored<std::vector<DayRecord>> PostgresStorage::listDays(std::int64_t userId, const std::string& fromDay,
                                                         const std::string& toDay) {
    return run("list wristband days", Access::Read, [&](pqxx::transaction_base& w) {
        const auto r = execute(
            w, std::string(kDayColumns) + "WHERE user_id = $1 AND day >= $2 AND day <= $3 ORDER BY day DESC",
            userId, fromDay, toDay);
        std::vector<DayRecord> days;
        for (const auto& row : r) days.push_back(readDay(row));
        return days;
    });
}

// An unknown, used or expired token gives the same empty answer. Looking it up does not spend it.
Stored<std::optional<UserRecord>> PostgresStorage::findResetUser(const std::string& tokenHash,
                                                                 std::int64_t now) {
    return run(
        "find reset account", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<UserRecord> {
            const auto r = execute(
                w,
                "SELECT u.id, u.name, u.email, u.password_hash FROM reset_tokens t "
                "JOIN users u ON u.id = t.user_id WHERE t.hash = $1 AND NOT t.used AND t.expires_at > $2",
                tokenHash, now);
            if (r.empty()) return std::nullopt;
            return readUser(r[0]);
        });
}

// Earlier reset tokens of the account stay valid beside the new one until one of them is consumed.
Stored<bool> PostgresStorage::createReset(std::int64_t userId, const std::string& tokenHash,
                                          std::int64_t expiresAt, std::int64_t now) {
    return run("create reset token", Access::Statement, [&](pqxx::transaction_base& w) {
        execute(w, "INSERT INTO reset_tokens(hash, user_id, expires_at, created_at) VALUES ($1, $2, $3, $4)",
                tokenHash, userId, expiresAt, now);
        return true;
    });
}

Stored<bool> PostgresStorage::consumeReset(const std::string& tokenHash, std::int64_t now,
                                           const std::string& newPasswordHash) {
    return run("consume reset token", Access::Write, [&](pqxx::transaction_base& w) {
        // FOR UPDATE locks the token's row: a second call with the same token waits, tests the row
        // again, finds it used and gets false.
        const auto r = execute(
            w, "SELECT user_id FROM reset_tokens WHERE hash = $1 AND NOT used AND expires_at > $2 FOR UPDATE",
            tokenHash, now);
        if (r.empty()) return false;
        const auto userId = r[0][0].as<std::int64_t>();
        // Spends all reset tokens of the account, so an older link cannot change the password
        // again afterwards.
        execute(w, "UPDATE reset_tokens SET used = TRUE WHERE user_id = $1", userId);
        execute(w, "UPDATE users SET password_hash = $1 WHERE id = $2", newPasswordHash, userId);
        // Sessions opened under the old password end with it. The three updates share one
        // transaction, so the password cannot change without this.
        execute(w, "UPDATE sessions SET revoked = TRUE WHERE user_id = $1", userId);
        return true;
    });
}

// Only stores the mail; the id returned is what markMailSent takes later.
Stored<std::int64_t> PostgresStorage::queueMail(const std::string& recipient, const std::string& subject,
                                                const std::string& body, std::int64_t now) {
    return run("queue mail", Access::Statement, [&](pqxx::transaction_base& w) {
        return execute(w,
                       "INSERT INTO mail_outbox(recipient, subject, body, created_at) VALUES ($1, $2, $3, "
                       "$4) RETURNING id",
                       recipient, subject, body, now)[0][0]
            .as<std::int64_t>();
    });
}

// Nothing is marked here: a mail comes back, oldest first, on each call until markMailSent has
// been called for it.
Stored<std::vector<MailMessage>> PostgresStorage::pendingMail(int limit) {
    return run("pending mail", Access::Read, [&](pqxx::transaction_base& w) {
        const auto r = execute(
            w,
            "SELECT id, recipient, subject, body FROM mail_outbox WHERE sent_at IS NULL ORDER BY id LIMIT $1",
            limit);
        std::vector<MailMessage> mails;
        for (const auto& row : r) {
            mails.push_back(MailMessage{row[0].as<std::int64_t>(), row[1].as<std::string>(),
                                        row[2].as<std::string>(), row[3].as<std::string>()});
        }
        return mails;
    });
}

// Also empties the body. The row stays, with its subject and times, and accountData still lists
// it. False means that there is no such mail.
Stored<bool> PostgresStorage::markMailSent(std::int64_t mailId, std::int64_t now) {
    return run("mark mail sent", Access::Statement, [&](pqxx::transaction_base& w) {
        return execute(w, "UPDATE mail_outbox SET sent_at = $1, body = '' WHERE id = $2", now, mailId)
                   .affected_rows() == 1;
    });
}

// An id that exists already keeps its coupon unchanged and gives false.
Stored<bool> PostgresStorage::addCoupon(const Coupon& k, std::int64_t now) {
    return run("add coupon", Access::Statement, [&](pqxx::transaction_base& w) {
        return execute(w,
                       "INSERT INTO coupons(id, reward_id, title, total_steps, total, expiration_date, "
                       "created_at) "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT(id) DO NOTHING",
                       k.id, k.rewardId, k.title, k.totalSteps, k.total, k.expirationDate, now)
                   .affected_rows() == 1;
    });
}

// False when there is no coupon with this id.
Stored<bool> PostgresStorage::removeCoupon(const std::string& couponId) {
    return run("remove coupon", Access::Statement, [&](pqxx::transaction_base& w) {
        return execute(w, "DELETE FROM coupons WHERE id = $1", couponId).affected_rows() == 1;
    });
}

// A coupon that expires on fromDate is still listed; the dates are compared as text. The id breaks
// ties between equal step counts, so the order is fixed and pages do not overlap while the table
// stays the same.
Stored<std::vector<Coupon>> PostgresStorage::listCoupons(const std::string& fromDate, std::int64_t offset,
                                                         std::int64_t limit) {
    return run("list coupons", Access::Read, [&](pqxx::transaction_base& w) {
        const auto r =
            execute(w,
                    "SELECT id, reward_id, title, total_steps, total, expiration_date FROM coupons "
                    "WHERE expiration_date >= $1 ORDER BY total_steps, id LIMIT $2 OFFSET $3",
                    fromDate, limit, offset);
        std::vector<Coupon> coupons;
        for (const auto& row : r) {
            coupons.push_back(Coupon{row[0].as<std::string>(), row[1].as<std::int64_t>(),
                                     row[2].as<std::string>(), row[3].as<std::int64_t>(),
                                     row[4].as<std::int64_t>(), row[5].as<std::string>()});
        }
        return coupons;
    });
}

// The condition must stay the same as in listCoupons, or the count would not fit the pages.
Stored<std::int64_t> PostgresStorage::countCoupons(const std::string& fromDate) {
    return run("count coupons", Access::Read, [&](pqxx::transaction_base& w) {
        return execute(w, "SELECT COUNT(*) FROM coupons WHERE expiration_date >= $1", fromDate)[0][0]
            .as<std::int64_t>();
    });
}

// Removes what has run out, in one transaction, so a failure leaves all of it for the next call.
// The sessions themselves are kept.
Stored<bool> PostgresStorage::purgeExpired(std::int64_t now, std::int64_t failuresBefore,
                                           std::int64_t mailBefore) {
    return run("purge expired tokens", Access::Write, [&](pqxx::transaction_base& w) {
        execute(w, "DELETE FROM auth_tokens WHERE expires_at <= $1", now);
        // A used refresh token stays until its expiry, so until then findRefresh can still tell a
        // repeated one from an unknown one.
        execute(w, "DELETE FROM refresh_tokens WHERE expires_at <= $1", now);
        execute(w, "DELETE FROM reset_tokens WHERE expires_at <= $1", now);
        // Once its key is gone, a resent upload counts as new and is added again.
        execute(w, "DELETE FROM wristband_upload_keys WHERE created_at <= $1", now - kUploadKeyLifetime);
        execute(w, "DELETE FROM login_failures WHERE last_failure < $1", failuresBefore);
        // Only mail that was not sent is dropped for its age.
        execute(w, "DELETE FROM mail_outbox WHERE sent_at IS NULL AND created_at < $1", mailBefore);
        return true;
    });
}

// Collects what is stored about one account. Access::Read runs each query on its own, so parts
// read one after another may come from slightly different moments.
Stored<std::optional<AccountData>> PostgresStorage::accountData(std::int64_t userId) {
    return run(
        "read account data", Access::Read, [&](pqxx::transaction_base& w) -> std::optional<AccountData> {
            const auto user =
                execute(w, "SELECT id, name, email, created_at, email_key FROM users WHERE id = $1", userId);
            if (user.empty()) return std::nullopt;
            AccountData a;
            a.id = user[0][0].as<std::int64_t>();
            a.name = user[0][1].as<std::string>();
            a.email = user[0][2].as<std::string>();
            a.createdAt = user[0][3].as<std::int64_t>();
            // Mail and login failures carry no account id; this key is what ties them to the
            // account below.
            const auto emailKey = user[0][4].as<std::string>();
            const auto profile =
                execute(w, "SELECT body, updated_at FROM profiles WHERE user_id = $1", userId);
            // Without a profile row both profile fields keep their defaults.
            if (!profile.empty()) {
                a.profile = profile[0][0].as<std::string>();
                a.profileUpdatedAt = profile[0][1].as<std::int64_t>();
            }
            for (const auto& row :
                 execute(w, std::string(kDayColumns) + "WHERE user_id = $1 ORDER BY day", userId)) {
                a.days.push_back(readDay(row));
            }
            for (const auto& row : execute(
                     w, "SELECT id, created_at, revoked FROM sessions WHERE user_id = $1 ORDER BY created_at",
                     userId)) {
                AccountData::Session session{row[1].as<std::int64_t>(), row[2].as<bool>(), {}, {}};
                const auto sessionId = row[0].as<std::string>();
                // Two further queries run for each session: an account with 3 sessions costs 6 of
                // them.
                for (const auto& t : execute(
                         w, "SELECT expires_at FROM auth_tokens WHERE session_id = $1 ORDER BY expires_at",
                         sessionId)) {
                    session.authExpiries.push_back(t[0].as<std::int64_t>());
                }
                for (const auto& t :
                     execute(w,
                             "SELECT expires_at, used FROM refresh_tokens WHERE session_id = $1 "
                             "ORDER BY expires_at",
                             sessionId)) {
                    // Pairs the expiry with the used flag. The token hashes are left out here and
                    // above.
                    session.refreshTokens.emplace_back(t[0].as<std::int64_t>(), t[1].as<bool>());
                }
                a.sessions.push_back(std::move(session));
            }
            for (const auto& row :
                 execute(w,
                         "SELECT created_at, expires_at, used FROM reset_tokens WHERE user_id = "
                         "$1 ORDER BY created_at",
                         userId)) {
                a.resetLinks.push_back(
                    {row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<bool>()});
            }
            // Recipients are stored as given, so they are put in lower case to match the e-mail
            // key.
            for (const auto& row : execute(w,
                                           "SELECT subject, created_at, sent_at FROM mail_outbox WHERE "
                                           "lower(recipient) = $1 ORDER BY id",
                                           emailKey)) {
                AccountData::Mail m{row[0].as<std::string>(), row[1].as<std::int64_t>(), std::nullopt};
                // Stays empty while the mail waits to be sent.
                if (!row[2].is_null()) m.sentAt = row[2].as<std::int64_t>();
                a.mail.push_back(std::move(m));
            }
            for (const auto& row :
                 execute(w,
                         "SELECT upload_key, day, created_at FROM wristband_upload_keys WHERE "
                         "user_id = $1 ORDER BY created_at",
                         userId)) {
                a.uploadKeys.push_back(
                    {row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>()});
            }
            for (const auto& row : execute(w,
                                           "SELECT address, failures, last_failure, locked_until FROM "
                                           "login_failures WHERE email_key = $1 ORDER BY last_failure",
                                           emailKey)) {
                a.loginFailures.push_back({row[0].as<std::string>(), row[1].as<std::int64_t>(),
                                           row[2].as<std::int64_t>(), row[3].as<std::int64_t>()});
            }
            return a;
        });
}

// Removes the account and its rows in one transaction: if one statement fails, everything stays.
// The answer is false when there is no such account.
Stored<bool> PostgresStorage::deleteAccount(std::int64_t userId) {
    return run("delete account", Access::Write, [&](pqxx::transaction_base& w) {
        // Locks the account row, so an upload racing the deletion either commits first or finds no account.
        const auto user = execute(w, "SELECT email_key FROM users WHERE id = $1 FOR UPDATE", userId);
        if (user.empty()) return false;
        // Read before the account row goes, because the two deletes by e-mail still need it.
        const auto emailKey = user[0][0].as<std::string>();
        // The order matters: tokens are found through their sessions and refer to them, so they go
        // first. A new table that refers to users needs its own entry here.
        for (const char* sql :
             {"DELETE FROM auth_tokens WHERE session_id IN (SELECT id FROM sessions WHERE user_id = $1)",
              "DELETE FROM refresh_tokens WHERE session_id IN (SELECT id FROM sessions WHERE user_id = $1)",
              "DELETE FROM sessions WHERE user_id = $1", "DELETE FROM reset_tokens WHERE user_id = $1",
              "DELETE FROM profiles WHERE user_id = $1", "DELETE FROM wristband_days WHERE user_id = $1",
              "DELETE FROM wristband_upload_keys WHERE user_id = $1"}) {
            execute(w, sql, userId);
        }
        execute(w, "DELETE FROM login_failures WHERE email_key = $1", emailKey);
        execute(w, "DELETE FROM mail_outbox WHERE lower(recipient) = $1", emailKey);
        // Comes last, because a row that still referred to the account would make this delete fail
        // and undo the rest.
        return execute(w, "DELETE FROM users WHERE id = $1", userId).affected_rows() == 1;
    });
}

// Uses a pooled connection like other calls, so it can also wait while all of them are lent out.
// An empty result means that the database did not answer.
Stored<bool> PostgresStorage::ping() {
    return run("ping", Access::Read,
               [&](pqxx::transaction_base& w) { return execute(w, "SELECT 1").size() == 1; });
}

}  // namespace paso::server
