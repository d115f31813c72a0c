/*
 * Keeps accounts, profiles, sessions, tokens, wristband days, coupons and outgoing mail in one
 * SQLite database. A read runs on the calling thread with a read-only connection lent from a small
 * set; a write becomes a job in a queue that a single writer thread empties in batches, one
 * transaction per batch, and its result is released after the commit. Opening has a fixed order:
 * the writer connection creates and migrates the database, then the readers open, and the writer
 * thread starts last. Destruction lets the writer thread answer what is still queued before it
 * joins. An empty Stored result means that the database failed, while a missing row shows in the
 * value inside it.
 */
#include "storage/SqliteStorage.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace paso::server {

namespace {

// The highest version that migrate can reach. A new schema step needs its own text, its own block
// in migrate and a higher number here; a database whose recorded version exceeds this number is
// refused.
constexpr int kSchemaVersion = 3;

// Run only on a database with no recorded version, so an edit here never reaches an existing
// database; a change needs a further step. The references have no ON DELETE action, so a parent
// row cannot go while child rows point at it. mail_outbox has no reference to users: its rows are
// tied to an account by the recipient's address alone.
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE users(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  failed_logins INTEGER NOT NULL DEFAULT 0,
  locked_until INTEGER NOT NULL DEFAULT 0);
CREATE TABLE profiles(
  user_id INTEGER PRIMARY KEY REFERENCES users(id),
  body TEXT NOT NULL,
  updated_at INTEGER NOT NULL);
CREATE TABLE sessions(
  id TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  companion_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE INDEX sessions_by_user ON sessions(user_id);
CREATE TABLE auth_tokens(
  hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id),
  expires_at INTEGER NOT NULL);
CREATE TABLE refresh_tokens(
  hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id),
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE reset_tokens(
  hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL);
CREATE TABLE mail_outbox(
  id INTEGER PRIMARY KEY,
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  sent_at INTEGER);
CREATE TABLE wristband_days(
  user_id INTEGER NOT NULL REFERENCES users(id),
  day TEXT NOT NULL,
  steps INTEGER NOT NULL,
  distance REAL NOT NULL,
  calories REAL NOT NULL,
  sleep_duration REAL NOT NULL,
  deep_sleep REAL NOT NULL,
  light_sleep REAL NOT NULL,
  interruptions INTEGER NOT NULL,
  sleep_rating REAL NOT NULL,
  PRIMARY KEY(user_id, day));
CREATE TABLE coupons(
  id TEXT PRIMARY KEY,
  reward_id INTEGER NOT NULL,
  title TEXT NOT NULL,
  total_steps INTEGER NOT NULL,
  total INTEGER NOT NULL,
  expiration_date TEXT NOT NULL,
  created_at INTEGER NOT NULL);
)sql";

// Upload keys: a repeated wristband upload is recognised and changes nothing.
constexpr const char* kSchemaV2 = R"sql(
CREATE TABLE wristband_upload_keys(
  user_id INTEGER NOT NULL REFERENCES users(id),
  upload_key TEXT NOT NULL,
  day TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY(user_id, upload_key));
CREATE INDEX wristband_upload_keys_by_age ON wristband_upload_keys(created_at);
)sql";

// Failed logins per e-mail and address replace the per-account counters of version 1 (left unused).
constexpr const char* kSchemaV3 = R"sql(
CREATE TABLE login_failures(
  email_key TEXT NOT NULL,
  address TEXT NOT NULL,
  failures INTEGER NOT NULL,
  last_failure INTEGER NOT NULL,
  locked_until INTEGER NOT NULL,
  PRIMARY KEY(email_key, address));
CREATE INDEX login_failures_by_time ON login_failures(last_failure);
)sql";

// Whole statements, not pieces joined at each call: a statement is looked up by its text.
constexpr const char* kUserByEmailKey =
    "SELECT id, name, email, password_hash FROM users WHERE email_key = ?";
// Must select the same columns in the same order as kUserByEmailKey, because readUser takes them
// by position.
constexpr const char* kUserById = "SELECT id, name, email, password_hash FROM users WHERE id = ?";
// The column order here and in the two statements below is a contract with readDay, which reads by
// index. A column added to one has to be added to all three and to readDay.
constexpr const char* kDayOfUser =
    "SELECT day, steps, distance, calories, sleep_duration, deep_sleep, light_sleep, interruptions, "
    "sleep_rating FROM wristband_days WHERE user_id = ? AND day = ?";
// Both ends of the range are included and the newest day comes first. Days are TEXT and compare
// character by character, so range and order follow the calendar only if days are written year
// first with fixed widths.
constexpr const char* kDaysOfUser =
    "SELECT day, steps, distance, calories, sleep_duration, deep_sleep, light_sleep, interruptions, "
    "sleep_rating FROM wristband_days WHERE user_id = ? AND day >= ? AND day <= ? ORDER BY day DESC";
constexpr const char* kAllDaysOfUser =
    "SELECT day, steps, distance, calories, sleep_duration, deep_sleep, light_sleep, interruptions, "
    "sleep_rating FROM wristband_days WHERE user_id = ? ORDER BY day";

}  // namespace

// One open database with its prepared statements, kept for the connection's life.
class SqliteConnection {
public:
    // These settings belong to the connection and not to the database file, so the writer and the
    // readers each go through them here.
    SqliteConnection(const std::string& path, int flags) : db(path, flags) {
        // In milliseconds: a statement that meets another connection's lock retries for up to five
        // seconds before it fails as busy.
        db.setBusyTimeout(5000);
        // SQLite ignores REFERENCES clauses unless a connection asks for them to be enforced.
        // Without this a token could be stored for a session that does not exist, and
        // deleteAccount's order of deletion would no longer be checked.
        db.exec("PRAGMA foreign_keys=ON");
        // In WAL mode FULL syncs the log at each commit, where NORMAL may lose the latest commits
        // on a power cut. The writer pays for one sync per batch rather than one per write.
        db.exec("PRAGMA synchronous=FULL");
    }

    // A statement reset on both ends of its use: a stepped but unreset statement would keep its read
    // snapshot open and make the writer fail with "database is locked".
    class Use {
    public:
        // Holds a reference to a statement that the connection owns, so it must not outlive the
        // connection. Do not copy a Use: the first copy to be destroyed would reset the statement
        // under the other.
        explicit Use(SQLite::Statement& s) : s_(s) {}
        ~Use() {
            try {
                // After a failed step sqlite3_reset returns that step's error again, which
                // SQLiteCpp throws. A destructor must not let it out, since it may be running
                // while the first exception is still unwinding.
                s_.reset();
                // Cleared parameters are NULL, so a forgotten bind meets a NOT NULL constraint or
                // matches nothing instead of silently reusing the value of an earlier request.
                s_.clearBindings();
            } catch (const SQLite::Exception&) {
                // The next use resets again; nothing to report from a destructor.
            }
        }
        SQLite::Statement* operator->() { return &s_; }
        SQLite::Statement& operator*() { return s_; }

    private:
        SQLite::Statement& s_;
    };

    // Found by the text without copying it: the lookup runs on every database call.
    Use statement(std::string_view sql) {
        // The first use of a text prepares the statement and later uses find it again. The map is
        // never trimmed, so a text must not contain values: each different value would add a
        // statement for the connection's life. Values go in through bind.
        auto it = statements.find(sql);
        if (it == statements.end()) {
            std::string text(sql);
            auto statement = std::make_unique<SQLite::Statement>(db, text);
            it = statements.emplace(std::move(text), std::move(statement)).first;
        }
        // Also means that one text cannot be in use twice at the same time on a connection: the
        // second call would rewind the rows the first is still stepping through. Nested queries
        // therefore need different texts.
        it->second->reset();
        return Use(*it->second);
    }

    // is_transparent, together with equal_to<>, lets find take a string_view directly; with the
    // plain hash the map would need a std::string built for each lookup.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // Declared before the statements on purpose of lifetime: members are destroyed in reverse
    // order, so the prepared statements are finalized before the database handle they belong to is
    // closed.
    SQLite::Database db;
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>, TextHash, std::equal_to<>> statements;
};

namespace {

// Expects a statement that has just stepped onto a row with id, name, email and password hash in
// columns 0 to 3. The strings are copied out, so the record stays valid after the statement is
// reset.
UserRecord readUser(SQLite::Statement& s) {
    return UserRecord{s.getColumn(0).getInt64(), s.getColumn(1).getString(), s.getColumn(2).getString(),
                      s.getColumn(3).getString()};
}

// Expects the nine columns of the kDayOfUser family: 0 is the day, 1 to 3 are the activity totals
// and 4 to 8 are the sleep values in the order of SleepValues.
DayRecord readDay(SQLite::Statement& s) {
    DayRecord d;
    d.day = s.getColumn(0).getString();
    d.steps = s.getColumn(1).getInt64();
    d.distance = s.getColumn(2).getDouble();
    d.calories = s.getColumn(3).getDouble();
    d.sleep = SleepValues{s.getColumn(4).getDouble(), s.getColumn(5).getDouble(), s.getColumn(6).getDouble(),
                          s.getColumn(7).getInt64(), s.getColumn(8).getDouble()};
    return d;
}

// Brings the schema up to date by running each missing step in order. A database at version 1
// skips the first block, runs kSchemaV2 and kSchemaV3 and ends with rows 1, 2 and 3, so that
// MAX(version) gives 3 next time. Returns false for a database that is too new; SQL errors leave
// as exceptions, which open catches.
bool migrate(SqliteConnection& c) {
    c.db.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    // SQLite can roll back CREATE TABLE like any other change. If a step throws, the destructor of
    // tx undoes all steps of this run together with their version rows, and the next start begins
    // again from the old version.
    SQLite::Transaction tx(c.db);
    int version = 0;
    {
        SQLite::Statement q(c.db, "SELECT MAX(version) FROM schema_version");
        // MAX over an empty table still gives one row, holding NULL. That is the new database, and
        // version stays 0.
        if (q.executeStep() && !q.getColumn(0).isNull()) version = q.getColumn(0).getInt();
    }
    // A newer server may have changed the tables in ways these statements do not know, so nothing
    // is touched and open gives up.
    if (version > kSchemaVersion) {
        spdlog::error("database schema {} is newer than this server ({})", version, kSchemaVersion);
        return false;
    }
    if (version < 1) {
        c.db.exec(kSchemaV1);
        c.db.exec("INSERT INTO schema_version(version) VALUES (1)");
    }
    if (version < 2) {
        c.db.exec(kSchemaV2);
        c.db.exec("INSERT INTO schema_version(version) VALUES (2)");
    }
    if (version < 3) {
        c.db.exec(kSchemaV3);
        c.db.exec("INSERT INTO schema_version(version) VALUES (3)");
    }
    tx.commit();
    return true;
}

}  // namespace

SqliteStorage::SqliteStorage() = default;

// Stops the writer thread after it has worked through the queue, so callers with a pending write
// still get their answer. If open failed early the thread was never started and there is nothing
// to join.
SqliteStorage::~SqliteStorage() {
    {
        // The flag is set under the mutex the writer waits with. Without it the change could fall
        // between the writer's test of the flag and its going to sleep, and the join would wait
        // forever.
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    if (writerThread_.joinable()) writerThread_.join();
}

namespace {

// The database holds password hashes, profiles and reset links: only the server's user may read it.
// SQLite gives its -wal and -shm files the mode of the database file, so creating that one 0600 is
// enough for new files; files left readable by an older run are narrowed too.
void restrictFileModes(const std::string& path) {
    // In-memory databases and URI names are not plain paths, and creating a file of that name
    // would be wrong.
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return;
    // The mode given to open counts only when the call creates the file, so this has to run before
    // SQLite opens the path. There is no O_TRUNC, so an existing database keeps its content. A
    // failure is not reported here; SQLite then meets the same path itself.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        struct stat st {};
        // The mask 077 picks the group's and others' bits. A file with mode 0644 gives 044 and is
        // changed to 0644 & 0700 = 0600; one with 0600 gives 0 and is left alone. A missing -wal
        // or -shm file fails stat and is skipped.
        if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            if (::chmod(file.c_str(), st.st_mode & 0700) == 0) {
                spdlog::warn("{} was readable by other users; it is now the server user's only", file);
            }
        }
    }
}

}  // namespace

// Returns null, after logging, when the database cannot be opened or its schema is too new. The
// thread starts after the last step that returns null, so on those paths the half-built object is
// destroyed without a thread running on it.
std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path, int readers) {
    // SQLite's allocation statistics take one process-wide mutex on every allocation, which all the
    // threads reading at once then queue for; nothing here reads them. Only possible before SQLite's
    // first use in the process, so a later open leaves the setting as it is.
    static const int memoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    static_cast<void>(memoryStatistics);
    std::unique_ptr<SqliteStorage> s(new SqliteStorage());
    restrictFileModes(path);
    try {
        s->writer_ = std::make_unique<SqliteConnection>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // WAL lets the readers go on reading their snapshot while the writer commits. The mode is
        // recorded in the database file, so the read-only connections opened below find it already
        // set.
        s->writer_->db.exec("PRAGMA journal_mode=WAL");
        // Has to come before the readers open: they cannot create tables and their statements are
        // prepared against the finished schema.
        if (!migrate(*s->writer_)) return nullptr;
        // At least one reader is made, even for 0 or a negative number; with none, lendReader
        // would wait forever.
        for (int i = 0; i < std::max(1, readers); ++i) {
            auto reader = std::make_unique<Reader>();
            // Opened read-only, so a writing statement passed to read by mistake fails instead of
            // going round the writer thread.
            reader->connection = std::make_unique<SqliteConnection>(path, SQLite::OPEN_READONLY);
            s->readers_.push_back(std::move(reader));
        }
    } catch (const SQLite::Exception& e) {
        spdlog::error("cannot open SQLite database {}: {}", path, e.what());
        return nullptr;
    }
    // The raw pointer stays valid when the unique_ptr is moved to the caller, because the object
    // itself does not move, and the destructor joins the thread before the members go.
    s->writerThread_ = std::thread([raw = s.get()] { raw->writerLoop(); });
    return s;
}

// Takes over the job and returns at once. Jobs are taken from the front in the order they were
// queued, so two writes queued one after the other are applied in that order. The notify comes
// after the unlock so that the woken thread does not run straight into a held mutex.
void SqliteStorage::enqueue(std::unique_ptr<WriteJob> job) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(job));
    }
    queued_.notify_one();
}

// Holds the queue's mutex except while a batch is being committed. Writes that arrive during a
// commit collect in the queue and form the next batch, so batches grow with the load while a lone
// write does not wait for company.
void SqliteStorage::writerLoop() {
    // Bounds how long one transaction runs and how many writes a failed COMMIT takes down. With
    // 300 writes queued, the first round takes 256 and the next the remaining 44 plus what has
    // arrived since.
    constexpr std::size_t kMaxBatch = 256;
    std::unique_lock lock(queueMutex_);
    std::vector<std::unique_ptr<WriteJob>> batch;
    for (;;) {
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and every write has been answered
        const std::size_t n = std::min(queue_.size(), kMaxBatch);
        // Moves the owning pointers out; the erase below then removes the emptied ones from the
        // queue.
        batch.assign(std::make_move_iterator(queue_.begin()),
                     std::make_move_iterator(queue_.begin() + static_cast<std::ptrdiff_t>(n)));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        lock.unlock();
        commitBatch(batch);
        // Destroys the finished jobs, and whatever their callbacks hold, before the mutex is taken
        // again, so enqueue is not held up by it.
        batch.clear();
        lock.lock();
    }
}

// Runs the jobs in one transaction and calls each job's finish once, whatever happened; write
// would block forever on a job whose finish was left out. Errors of a single job and errors of the
// whole transaction are caught at different levels.
void SqliteStorage::commitBatch(std::vector<std::unique_ptr<WriteJob>>& batch) {
    SqliteConnection& c = *writer_;
    std::vector<bool> done(batch.size(), false);
    bool committed = false;
    try {
        // Takes the write lock at the start. A deferred transaction whose first statement is a
        // SELECT, as in consumeReset, would begin as a reader and might be refused when it later
        // had to become a writer.
        c.statement("BEGIN IMMEDIATE")->exec();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // A savepoint per write: one failing write is undone alone and the others still commit.
            try {
                c.statement("SAVEPOINT write")->exec();
                // Only an exception undoes a job. One that returns false is released and committed
                // like the others, so a job that changes its mind after a change has to take that
                // change back itself, as addToDayOnce does with its key.
                batch[i]->run(c);
                c.statement("RELEASE write")->exec();
                done[i] = true;
            } catch (const SQLite::Exception& e) {
                spdlog::error("database write failed ({}): {}", batch[i]->what, e.what());
                try {
                    // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE
                    // after it is needed to remove it before the next job opens one of the same
                    // name.
                    c.statement("ROLLBACK TO write")->exec();
                    c.statement("RELEASE write")->exec();
                } catch (const SQLite::Exception&) {
                    // The COMMIT below then fails too and reports the batch as lost.
                }
            }
        }
        c.statement("COMMIT")->exec();
        committed = true;
    } catch (const SQLite::Exception& e) {
        spdlog::error("database commit failed: {}", e.what());
        try {
            // sqlite3_get_autocommit returns 0 while a transaction is open. Some errors make
            // SQLite roll back by itself, and a second ROLLBACK would then be an error of its own.
            // A transaction left open here would make the next batch's BEGIN fail.
            if (!c.db.getHandle() || sqlite3_get_autocommit(c.db.getHandle()) == 0) c.db.exec("ROLLBACK");
        } catch (const SQLite::Exception&) {
            // Nothing more to undo.
        }
    }
    // Success needs both the job's own savepoint and the common COMMIT. If the second of three
    // jobs fails, they get true, false and true; if the COMMIT fails, all three get false. This
    // runs after the transaction, so no one hears of a write that could still be lost.
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i]->finish(committed && done[i]);
}

// Tries each reader once without waiting and without a lock. With four readers, a thread whose
// home is 5 tries numbers 1, 2, 3 and 0.
bool SqliteStorage::tryLend(Reader*& lent) {
    // Each thread starts at a reader of its own, so threads that read at once do not meet.
    static std::atomic<std::size_t> nextHome{0};
    // Set on the thread's first call and kept for its life. With more threads than readers some
    // threads share a home, which costs an extra try but is otherwise harmless, since the busy
    // flag decides.
    thread_local const std::size_t home = nextHome.fetch_add(1);
    for (std::size_t i = 0; i < readers_.size(); ++i) {
        Reader& r = *readers_[(home + i) % readers_.size()];
        // exchange sets the flag and returns its old value in one step, so of two threads that try
        // the same reader just one sees false and gets it.
        if (!r.busy.exchange(true)) {
            lent = &r;
            return true;
        }
    }
    return false;
}

// Waits until a reader is free when all are lent. The caller has to hand it back with
// returnReader. A function running inside read must not start another read: if all readers were
// held by such callers, each would wait for the others.
SqliteStorage::Reader& SqliteStorage::lendReader() {
    Reader* lent = nullptr;
    if (tryLend(lent)) return *lent;
    std::unique_lock lock(readersMutex_);
    // Counted before the first try inside wait. A reader returned after that try sees the count
    // and sends a wake-up; in the other order the return could go unnoticed.
    ++waitingReaders_;
    readerFree_.wait(lock, [&] { return tryLend(lent); });
    --waitingReaders_;
    return *lent;
}

void SqliteStorage::returnReader(Reader& reader) {
    reader.busy.store(false);
    // Both sequentially consistent: a waiter counted before this store retries after it, and one that
    // counts itself after the store finds the reader free in its first try.
    if (waitingReaders_.load() > 0) {
        // A waiter holds this mutex from its failed try until it is asleep. Taking it here means
        // that the notify cannot fall into that gap and be lost. One reader came free, so one
        // waiter is woken; without waiters the mutex is not touched at all.
        std::lock_guard lock(readersMutex_);
        readerFree_.notify_one();
    }
}

// Lends a reader to f for the length of the call. When f returns an optional, the result has two
// levels: outer empty for a database error, which is logged here, and inner empty for a row that
// was not found. What f returns must own its data, because the statement is reset and the reader
// may already serve another thread.
template <class F>
auto SqliteStorage::read(const char* what, F&& f) -> Stored<decltype(f(std::declval<SqliteConnection&>()))> {
    Reader& reader = lendReader();
    Stored<decltype(f(*reader.connection))> result;
    try {
        result = f(*reader.connection);
    } catch (const SQLite::Exception& e) {
        spdlog::error("database read failed ({}): {}", what, e.what());
    }
    returnReader(reader);
    return result;
}

// Hands f to the writer thread and blocks until its batch is finished. That wait is what allows
// the captures by reference: value, the promise, f and the caller's arguments all live in stack
// frames that cannot end earlier. It must not be called on the writer thread, from a job or from a
// finish callback, since it would wait for itself.
template <class F>
auto SqliteStorage::write(const char* what, F&& f) -> Stored<decltype(f(std::declval<SqliteConnection&>()))> {
    Stored<decltype(f(std::declval<SqliteConnection&>()))> value;
    std::promise<bool> committed;
    auto outcome = committed.get_future();
    // value is filled on the writer thread and read here without a lock; set_value followed by get
    // orders the two accesses.
    enqueue(std::make_unique<WriteJob>(WriteJob{what, [&](SqliteConnection& c) { value = f(c); },
                                                [&committed](bool ok) { committed.set_value(ok); }}));
    // Answered only once the write is committed, so an acknowledged write is on disk.
    if (!outcome.get()) return std::nullopt;
    // f computed this before the COMMIT. It is returned only now that the commit has succeeded;
    // otherwise it is dropped for an empty result.
    return value;
}

// Stores the account and its starting profile together; if the second insert throws, the first is
// undone with it. Gives false, changing nothing, when the e-mail key is already taken.
Stored<bool> SqliteStorage::createUser(const NewUser& u) {
    return write("create user", [&](SqliteConnection& c) {
        auto s = c.statement(
            "INSERT INTO users(name, email, email_key, password_hash, created_at) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT(email_key) DO NOTHING");
        s->bind(1, u.name);
        s->bind(2, u.email);
        s->bind(3, u.emailKey);
        s->bind(4, u.passwordHash);
        s->bind(5, static_cast<int64_t>(u.createdAt));
        // exec returns the number of changed rows: 1 for a new account, 0 when ON CONFLICT skipped
        // the insert. The return also keeps the row id below honest, since a skipped insert leaves
        // the id of some earlier insert in place.
        if (s->exec() != 1) return false;
        auto p = c.statement("INSERT INTO profiles(user_id, body, updated_at) VALUES (?, ?, ?)");
        // users.id is an INTEGER PRIMARY KEY and so is the row id itself. It has to be read before
        // the profile insert runs, which sets a last row id of its own.
        p->bind(1, static_cast<int64_t>(c.db.getLastInsertRowid()));
        p->bind(2, u.startingProfile);
        p->bind(3, static_cast<int64_t>(u.createdAt));
        p->exec();
        return true;
    });
}

// email_key is UNIQUE, so a single step settles it. The caller has to pass the key in the same
// normalized form that createUser stored.
Stored<std::optional<UserRecord>> SqliteStorage::findUserByEmailKey(const std::string& emailKey) {
    return read("find user", [&](SqliteConnection& c) -> std::optional<UserRecord> {
        auto s = c.statement(kUserByEmailKey);
        s->bind(1, emailKey);
        if (!s->executeStep()) return std::nullopt;
        return readUser(*s);
    });
}

Stored<std::optional<UserRecord>> SqliteStorage::findUserById(std::int64_t userId) {
    return read("find user", [&](SqliteConnection& c) -> std::optional<UserRecord> {
        auto s = c.statement(kUserById);
        s->bind(1, static_cast<int64_t>(userId));
        if (!s->executeStep()) return std::nullopt;
        return readUser(*s);
    });
}

// A pair without a row gives a default LoginFailures and not an empty result, so callers can tell
// "no failures recorded" from "the database did not answer".
Stored<LoginFailures> SqliteStorage::loginFailures(const std::string& emailKey, const std::string& address) {
    return read("read login failures", [&](SqliteConnection& c) {
        auto s = c.statement(
            "SELECT failures, last_failure, locked_until FROM login_failures WHERE email_key = ? AND address "
            "= ?");
        s->bind(1, emailKey);
        s->bind(2, address);
        if (!s->executeStep()) return LoginFailures{};
        return LoginFailures{s->getColumn(0).getInt64(), s->getColumn(1).getInt64(),
                             s->getColumn(2).getInt64()};
    });
}

// Replaces the stored values rather than adding to them: the caller passes the new total and
// times. The primary key over both columns means that failures for one e-mail from two addresses
// are counted in separate rows.
Stored<bool> SqliteStorage::putLoginFailures(const std::string& emailKey, const std::string& address,
                                             const LoginFailures& f) {
    return write("record a failed login", [&](SqliteConnection& c) {
        auto s = c.statement(
            "INSERT INTO login_failures(email_key, address, failures, last_failure, locked_until) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT(email_key, address) DO UPDATE SET failures = "
            "excluded.failures, "
            "last_failure = excluded.last_failure, locked_until = excluded.locked_until");
        s->bind(1, emailKey);
        s->bind(2, address);
        s->bind(3, static_cast<int64_t>(f.failures));
        s->bind(4, static_cast<int64_t>(f.lastFailure));
        s->bind(5, static_cast<int64_t>(f.lockedUntil));
        s->exec();
        return true;
    });
}

// True even if there was no row to delete, unlike revokeSession or removeCoupon, which report
// whether they found one.
Stored<bool> SqliteStorage::clearLoginFailures(const std::string& emailKey, const std::string& address) {
    return write("clear failed logins", [&](SqliteConnection& c) {
        auto s = c.statement("DELETE FROM login_failures WHERE email_key = ? AND address = ?");
        s->bind(1, emailKey);
        s->bind(2, address);
        s->exec();
        return true;
    });
}

namespace {

// Adds the token pair to a session that must already exist, since both tables reference it. Runs
// inside the caller's job, so a hash that is already present throws and undoes the whole login or
// rotation, not just this insert.
void insertTokens(SqliteConnection& c, const SessionTokens& t) {
    auto a = c.statement("INSERT INTO auth_tokens(hash, session_id, expires_at) VALUES (?, ?, ?)");
    a->bind(1, t.authHash);
    a->bind(2, t.sessionId);
    a->bind(3, static_cast<int64_t>(t.authExpiresAt));
    a->exec();
    auto r = c.statement("INSERT INTO refresh_tokens(hash, session_id, expires_at) VALUES (?, ?, ?)");
    r->bind(1, t.refreshHash);
    r->bind(2, t.sessionId);
    r->bind(3, static_cast<int64_t>(t.refreshExpiresAt));
    r->exec();
}

}  // namespace

// The session row goes in first because the tokens' foreign keys point to it. They are checked at
// each statement, not at the commit.
Stored<bool> SqliteStorage::createSession(std::int64_t userId, const SessionTokens& t, std::int64_t now) {
    return write("create session", [&](SqliteConnection& c) {
        auto s =
            c.statement("INSERT INTO sessions(id, user_id, companion_hash, created_at) VALUES (?, ?, ?, ?)");
        s->bind(1, t.sessionId);
        s->bind(2, static_cast<int64_t>(userId));
        s->bind(3, t.companionHash);
        s->bind(4, static_cast<int64_t>(now));
        s->exec();
        insertTokens(c, t);
        return true;
    });
}

// Returns expired tokens and tokens of revoked sessions as well, with the expiry time and the
// revoked flag. A found token is thus not yet a valid one: the caller has to test both.
Stored<std::optional<AuthLookup>> SqliteStorage::findAuth(const std::string& authHash) {
    return read("find auth token", [&](SqliteConnection& c) -> std::optional<AuthLookup> {
        auto s = c.statement(
            "SELECT s.user_id, s.id, t.hash, t.expires_at, s.revoked FROM auth_tokens t "
            "JOIN sessions s ON s.id = t.session_id WHERE t.hash = ?");
        s->bind(1, authHash);
        if (!s->executeStep()) return std::nullopt;
        return AuthLookup{s->getColumn(0).getInt64(), s->getColumn(1).getString(),
                          s->getColumn(2).getString(), s->getColumn(3).getInt64(),
                          s->getColumn(4).getInt() != 0};
    });
}

// The token and its session must exist, while account and profile are LEFT JOINed, so a token
// without an account row still gives a result, with the account's presence reported as false. The
// numbered parameters are needed because ?2 comes before ?1 in the text. As with findAuth, expiry
// and revocation are left to the caller.
Stored<std::optional<AuthAccount>> SqliteStorage::findAuthAccount(const std::string& authHash,
                                                                  bool withProfile) {
    return read("find auth token", [&](SqliteConnection& c) -> std::optional<AuthAccount> {
        // One statement, so one read transaction, for the token, its session, the account and (when
        // asked) the profile.
        auto s = c.statement(
            "SELECT s.user_id, s.id, t.hash, t.expires_at, s.revoked, u.id IS NOT NULL, u.name, u.email, "
            "CASE WHEN ?2 THEN p.body END FROM auth_tokens t JOIN sessions s ON s.id = t.session_id "
            "LEFT JOIN users u ON u.id = s.user_id LEFT JOIN profiles p ON p.user_id = s.user_id "
            "WHERE t.hash = ?1");
        s->bind(1, authHash);
        s->bind(2, withProfile ? 1 : 0);
        if (!s->executeStep()) return std::nullopt;
        AuthAccount a{
            AuthLookup{s->getColumn(0).getInt64(), s->getColumn(1).getString(), s->getColumn(2).getString(),
                       s->getColumn(3).getInt64(), s->getColumn(4).getInt() != 0},
            s->getColumn(5).getInt() != 0, s->getColumn(6).getString(), s->getColumn(7).getString(),
            std::nullopt};
        // NULL has two causes: withProfile was false, so that the CASE without an ELSE gave NULL,
        // or the user has no profile row. Both leave the profile empty.
        if (!s->getColumn(8).isNull()) a.profile = s->getColumn(8).getString();
        return a;
    });
}

// Also finds tokens that are used, expired or revoked. The flags are returned, so the caller can
// tell a token that was already exchanged from one that never existed.
Stored<std::optional<RefreshLookup>> SqliteStorage::findRefresh(const std::string& refreshHash) {
    return read("find refresh token", [&](SqliteConnection& c) -> std::optional<RefreshLookup> {
        auto s = c.statement(
            "SELECT s.user_id, s.id, t.hash, s.companion_hash, t.expires_at, t.used, s.revoked, s.created_at "
            "FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id WHERE t.hash = ?");
        s->bind(1, refreshHash);
        if (!s->executeStep()) return std::nullopt;
        return RefreshLookup{s->getColumn(0).getInt64(),    s->getColumn(1).getString(),
                             s->getColumn(2).getString(),   s->getColumn(3).getString(),
                             s->getColumn(4).getInt64(),    s->getColumn(5).getInt() != 0,
                             s->getColumn(6).getInt() != 0, s->getColumn(7).getInt64()};
    });
}

// Exchanges a refresh token for the next pair within the same session. The stored companion hash
// is replaced in the same step, so the old companion stops matching just when the new tokens start
// to exist. Only the used flag is tested here; expiry and revocation are part of what findRefresh
// returns.
Stored<bool> SqliteStorage::rotateRefresh(const std::string& oldRefreshHash, const SessionTokens& next) {
    return write("rotate refresh token", [&](SqliteConnection& c) {
        auto u = c.statement("UPDATE refresh_tokens SET used = 1 WHERE hash = ? AND used = 0");
        u->bind(1, oldRefreshHash);
        // The test and the marking are one UPDATE. If two requests bring the same token, the first
        // changes 1 row and goes on; the second finds used = 1, changes 0 rows and gets false
        // without new tokens.
        if (u->exec() != 1) return false;
        auto s = c.statement("UPDATE sessions SET companion_hash = ? WHERE id = ?");
        s->bind(1, next.companionHash);
        s->bind(2, next.sessionId);
        s->exec();
        insertTokens(c, next);
        return true;
    });
}

// Sets a flag and leaves the token rows in place; lookups see it through their join with sessions.
// SQLite counts matched rows, so revoking a session twice gives true both times, and false means
// an unknown id.
Stored<bool> SqliteStorage::revokeSession(const std::string& sessionId) {
    return write("revoke session", [&](SqliteConnection& c) {
        auto s = c.statement("UPDATE sessions SET revoked = 1 WHERE id = ?");
        s->bind(1, sessionId);
        return s->exec() == 1;
    });
}

Stored<std::optional<std::string>> SqliteStorage::getProfile(std::int64_t userId) {
    return read("read profile", [&](SqliteConnection& c) -> std::optional<std::string> {
        auto s = c.statement("SELECT body FROM profiles WHERE user_id = ?");
        s->bind(1, static_cast<int64_t>(userId));
        if (!s->executeStep()) return std::nullopt;
        return s->getColumn(0).getString();
    });
}

namespace {

// Inserts or replaces the user's one profile row. It is shared by the blocking and the callback
// form, so both store the same way. An unknown user id breaks the foreign key and throws, which
// the caller sees as a failed write.
void storeProfileRow(SqliteConnection& c, std::int64_t userId, const std::string& profileJson,
                     std::int64_t now) {
    auto s = c.statement(
        "INSERT INTO profiles(user_id, body, updated_at) VALUES (?, ?, ?) "
        "ON CONFLICT(user_id) DO UPDATE SET body = excluded.body, updated_at = excluded.updated_at");
    s->bind(1, static_cast<int64_t>(userId));
    s->bind(2, profileJson);
    s->bind(3, static_cast<int64_t>(now));
    s->exec();
}

}  // namespace

Stored<bool> SqliteStorage::putProfile(std::int64_t userId, const std::string& profileJson,
                                       std::int64_t now) {
    return write("store profile", [&](SqliteConnection& c) {
        storeProfileRow(c, userId, profileJson, now);
        return true;
    });
}

// The form of putProfile that does not block. done is called on the writer thread after the
// batch's COMMIT has succeeded or failed, with an empty result for failure. It should be quick,
// because the next batch waits for it, and it must not call a blocking write of this store.
void SqliteStorage::putProfileThen(std::int64_t userId, std::string profileJson, std::int64_t now,
                                   std::function<void(Stored<bool>)> done) {
    enqueue(std::make_unique<WriteJob>(
        WriteJob{"store profile",
                 [userId, profileJson = std::move(profileJson), now](SqliteConnection& c) {
                     // This job outlives the call, so it owns the profile text and the numbers by
                     // value, where the jobs made by write refer to the waiting caller's
                     // variables.
                     storeProfileRow(c, userId, profileJson, now);
                 },
                 [done = std::move(done)](bool committed) {
                     done(committed ? Stored<bool>(true) : Stored<bool>(std::nullopt));
                 }}));
}

namespace {

// Adds an upload to the day's totals; false when the day's steps would pass the limit.
bool addUpload(SqliteConnection& c, std::int64_t userId, const std::string& day, const DayUpload& up,
               std::int64_t maxDaySteps) {
    // Steps, distance and calories are added to the stored row, while the five sleep values are
    // replaced as a group or kept as a group. With 4000 steps stored, an upload of 1500 makes
    // 5500. With 9000 stored and a limit of 10000, an upload of 2000 would make 11000: the WHERE
    // stops the update, no row changes and the result is false.
    auto s = c.statement(
        "INSERT INTO wristband_days(user_id, day, steps, distance, calories, sleep_duration, deep_sleep, "
        "light_sleep, interruptions, sleep_rating) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
        "ON CONFLICT(user_id, day) DO UPDATE SET "
        "steps = wristband_days.steps + excluded.steps, "
        "distance = wristband_days.distance + excluded.distance, "
        "calories = wristband_days.calories + excluded.calories, "
        "sleep_duration = CASE WHEN ?11 THEN excluded.sleep_duration ELSE wristband_days.sleep_duration "
        "END, "
        "deep_sleep = CASE WHEN ?11 THEN excluded.deep_sleep ELSE wristband_days.deep_sleep END, "
        "light_sleep = CASE WHEN ?11 THEN excluded.light_sleep ELSE wristband_days.light_sleep END, "
        "interruptions = CASE WHEN ?11 THEN excluded.interruptions ELSE wristband_days.interruptions "
        "END, "
        "sleep_rating = CASE WHEN ?11 THEN excluded.sleep_rating ELSE wristband_days.sleep_rating END "
        "WHERE wristband_days.steps + excluded.steps <= ?12");
    // The columns are NOT NULL, so an upload without sleep still has to bind something. On an
    // existing row these placeholders are ignored because ?11 is 0; on a new row they become the
    // starting values.
    const SleepValues sleep = up.sleep.value_or(SleepValues{});
    s->bind(1, static_cast<int64_t>(userId));
    s->bind(2, day);
    s->bind(3, static_cast<int64_t>(up.steps));
    s->bind(4, up.distance);
    s->bind(5, up.calories);
    s->bind(6, sleep.sleepDuration);
    s->bind(7, sleep.deepSleep);
    s->bind(8, sleep.lightSleep);
    s->bind(9, static_cast<int64_t>(sleep.interruptions));
    s->bind(10, sleep.sleepRating);
    // Tells "no sleep in this upload" apart from sleep values that happen to equal the defaults;
    // the values alone could not.
    s->bind(11, up.sleep.has_value() ? 1 : 0);
    s->bind(12, static_cast<int64_t>(maxDaySteps));
    return s->exec() == 1;
}

}  // namespace

// Adds on each call, so a request that is sent again counts twice. Clients that may repeat an
// upload need addToDayOnce.
Stored<bool> SqliteStorage::addToDay(std::int64_t userId, const std::string& day, const DayUpload& up,
                                     std::int64_t maxDaySteps) {
    return write("add wristband day",
                 [&](SqliteConnection& c) { return addUpload(c, userId, day, up, maxDaySteps); });
}

// Records the upload key and adds the totals in one job, so a failure between the two leaves
// neither: no key without its steps and no steps without their key.
Stored<KeyedDayAdd> SqliteStorage::addToDayOnce(std::int64_t userId, const std::string& day,
                                                const DayUpload& up, std::int64_t maxDaySteps,
                                                const std::string& uploadKey, std::int64_t now) {
    return write("add wristband day once", [&](SqliteConnection& c) {
        {
            auto key = c.statement(
                "INSERT INTO wristband_upload_keys(user_id, upload_key, day, created_at) VALUES (?, ?, ?, ?) "
                "ON CONFLICT(user_id, upload_key) DO NOTHING");
            key->bind(1, static_cast<int64_t>(userId));
            key->bind(2, uploadKey);
            key->bind(3, day);
            key->bind(4, static_cast<int64_t>(now));
            // Zero changed rows means that this user has sent the key before. The day is not part
            // of the primary key, so the same key with another day also counts as a repeat.
            if (key->exec() == 0) return KeyedDayAdd::Repeated;
        }
        if (addUpload(c, userId, day, up, maxDaySteps)) return KeyedDayAdd::Added;
        // A refused upload leaves no key behind: the same key may be sent again.
        auto drop = c.statement("DELETE FROM wristband_upload_keys WHERE user_id = ? AND upload_key = ?");
        // The delete is explicit because returning OverLimit is a normal end of the job and would
        // otherwise commit the key inserted above.
        drop->bind(1, static_cast<int64_t>(userId));
        drop->bind(2, uploadKey);
        drop->exec();
        return KeyedDayAdd::OverLimit;
    });
}

Stored<std::optional<DayRecord>> SqliteStorage::getDay(std::int64_t userId, const std::string& day) {
    return read("read wristband day", [&](SqliteConnection& c) -> std::optional<DayRecord> {
        auto s = c.statement(kDayOfUser);
        s->bind(1, static_cast<int64_t>(userId));
        s->bind(2, day);
        if (!s->executeStep()) return std::nullopt;
        return readDay(*s);
    });
}

// MIN over no rows gives one row holding NULL, so the step alone does not show that the user has
// no days.
Stored<std::optional<std::string>> SqliteStorage::firstDay(std::int64_t userId) {
    return read("first wristband day", [&](SqliteConnection& c) -> std::optional<std::string> {
        auto s = c.statement("SELECT MIN(day) FROM wristband_days WHERE user_id = ?");
        s->bind(1, static_cast<int64_t>(userId));
        if (!s->executeStep() || s->getColumn(0).isNull()) return std::nullopt;
        return s->getColumn(0).getString();
    });
}

Stored<std::vector<DayRecord>> SqliteStorage::listDays(std::int64_t userId, const std::string& fromDay,
                                                       const std::string& toDay) {
    return read("list wristband days", [&](SqliteConnection& c) {
        auto s = c.statement(kDaysOfUser);
        s->bind(1, static_cast<int64_t>(userId));
        s->bind(2, fromDay);
        s->bind(3, toDay);
        std::vector<DayRecord> days;
        while (s->executeStep()) days.push_back(readDay(*s));
        return days;
    });
}

// Finds the account without using up the token. The comparison is strict: a token that expires at
// 1000 works at 999 and no longer at 1000, matching the <= with which purgeExpired deletes.
Stored<std::optional<UserRecord>> SqliteStorage::findResetUser(const std::string& tokenHash,
                                                               std::int64_t now) {
    return read("find reset account", [&](SqliteConnection& c) -> std::optional<UserRecord> {
        auto s = c.statement(
            "SELECT u.id, u.name, u.email, u.password_hash FROM reset_tokens t JOIN users u ON u.id = "
            "t.user_id "
            "WHERE t.hash = ? AND t.used = 0 AND t.expires_at > ?");
        s->bind(1, tokenHash);
        s->bind(2, static_cast<int64_t>(now));
        if (!s->executeStep()) return std::nullopt;
        return readUser(*s);
    });
}

// Leaves earlier tokens of the same user usable; they end by expiring or when consumeReset marks
// them all.
Stored<bool> SqliteStorage::createReset(std::int64_t userId, const std::string& tokenHash,
                                        std::int64_t expiresAt, std::int64_t now) {
    return write("create reset token", [&](SqliteConnection& c) {
        auto s = c.statement(
            "INSERT INTO reset_tokens(hash, user_id, expires_at, created_at) VALUES (?, ?, ?, ?)");
        s->bind(1, tokenHash);
        s->bind(2, static_cast<int64_t>(userId));
        s->bind(3, static_cast<int64_t>(expiresAt));
        s->bind(4, static_cast<int64_t>(now));
        s->exec();
        return true;
    });
}

// Sets a new password with a reset token and returns false if the token is unknown, used or
// expired. The check is repeated here, inside the write, because the token may have been used
// since findResetUser saw it. Jobs run one at a time, so a second request with the same token
// finds it used.
Stored<bool> SqliteStorage::consumeReset(const std::string& tokenHash, std::int64_t now,
                                         const std::string& newPasswordHash) {
    return write("consume reset token", [&](SqliteConnection& c) {
        std::int64_t userId = 0;
        {
            auto q = c.statement(
                "SELECT user_id FROM reset_tokens WHERE hash = ? AND used = 0 AND expires_at > ?");
            q->bind(1, tokenHash);
            q->bind(2, static_cast<int64_t>(now));
            if (!q->executeStep()) return false;
            userId = q->getColumn(0).getInt64();
        }
        // Marks by user and not by hash, so other reset links sent to the same account stop
        // working as well.
        auto used = c.statement("UPDATE reset_tokens SET used = 1 WHERE user_id = ?");
        used->bind(1, static_cast<int64_t>(userId));
        used->exec();
        auto pw = c.statement("UPDATE users SET password_hash = ? WHERE id = ?");
        pw->bind(1, newPasswordHash);
        pw->bind(2, static_cast<int64_t>(userId));
        pw->exec();
        // Ends the user's existing sessions, so tokens issued under the old password are reported
        // as revoked from the same commit on.
        auto rv = c.statement("UPDATE sessions SET revoked = 1 WHERE user_id = ?");
        rv->bind(1, static_cast<int64_t>(userId));
        rv->exec();
        return true;
    });
}

// Returns the new row's id, which markMailSent takes later. The mail is only stored here; it stays
// pending until it is marked.
Stored<std::int64_t> SqliteStorage::queueMail(const std::string& recipient, const std::string& subject,
                                              const std::string& body, std::int64_t now) {
    return write("queue mail", [&](SqliteConnection& c) {
        auto s =
            c.statement("INSERT INTO mail_outbox(recipient, subject, body, created_at) VALUES (?, ?, ?, ?)");
        s->bind(1, recipient);
        s->bind(2, subject);
        s->bind(3, body);
        s->bind(4, static_cast<int64_t>(now));
        s->exec();
        return static_cast<std::int64_t>(c.db.getLastInsertRowid());
    });
}

// Oldest first, at most limit rows. Reading does not claim the mails: a second call before
// markMailSent returns the same ones, so two senders working at once would both get them.
Stored<std::vector<MailMessage>> SqliteStorage::pendingMail(int limit) {
    return read("pending mail", [&](SqliteConnection& c) {
        auto s = c.statement(
            "SELECT id, recipient, subject, body FROM mail_outbox WHERE sent_at IS NULL ORDER BY id LIMIT ?");
        s->bind(1, limit);
        std::vector<MailMessage> mails;
        while (s->executeStep()) {
            mails.push_back(MailMessage{s->getColumn(0).getInt64(), s->getColumn(1).getString(),
                                        s->getColumn(2).getString(), s->getColumn(3).getString()});
        }
        return mails;
    });
}

// Empties the body along with setting the time, so the text of a sent mail is not kept, while the
// subject and times remain for accountData. Call it after the mail has gone out, since the text
// cannot be read back afterwards.
Stored<bool> SqliteStorage::markMailSent(std::int64_t mailId, std::int64_t now) {
    return write("mark mail sent", [&](SqliteConnection& c) {
        auto s = c.statement("UPDATE mail_outbox SET sent_at = ?, body = '' WHERE id = ?");
        s->bind(1, static_cast<int64_t>(now));
        s->bind(2, static_cast<int64_t>(mailId));
        return s->exec() == 1;
    });
}

// False means that the id is already taken; the stored coupon then stays as it was and is not
// updated.
Stored<bool> SqliteStorage::addCoupon(const Coupon& k, std::int64_t now) {
    return write("add coupon", [&](SqliteConnection& c) {
        auto s = c.statement(
            "INSERT INTO coupons(id, reward_id, title, total_steps, total, expiration_date, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO NOTHING");
        s->bind(1, k.id);
        s->bind(2, static_cast<int64_t>(k.rewardId));
        s->bind(3, k.title);
        s->bind(4, static_cast<int64_t>(k.totalSteps));
        s->bind(5, static_cast<int64_t>(k.total));
        s->bind(6, k.expirationDate);
        s->bind(7, static_cast<int64_t>(now));
        return s->exec() == 1;
    });
}

Stored<bool> SqliteStorage::removeCoupon(const std::string& couponId) {
    return write("remove coupon", [&](SqliteConnection& c) {
        auto s = c.statement("DELETE FROM coupons WHERE id = ?");
        s->bind(1, couponId);
        return s->exec() == 1;
    });
}

// Lists coupons that expire on fromDate or later, fewest steps first. The id breaks ties between
// equal step counts; without it rows could change places between two queries and appear on two
// pages or none. Limit is bound before offset, following the SQL and not the parameter order.
Stored<std::vector<Coupon>> SqliteStorage::listCoupons(const std::string& fromDate, std::int64_t offset,
                                                       std::int64_t limit) {
    return read("list coupons", [&](SqliteConnection& c) {
        auto s = c.statement(
            "SELECT id, reward_id, title, total_steps, total, expiration_date FROM coupons "
            "WHERE expiration_date >= ? ORDER BY total_steps, id LIMIT ? OFFSET ?");
        s->bind(1, fromDate);
        s->bind(2, static_cast<int64_t>(limit));
        s->bind(3, static_cast<int64_t>(offset));
        std::vector<Coupon> coupons;
        while (s->executeStep()) {
            coupons.push_back(Coupon{s->getColumn(0).getString(), s->getColumn(1).getInt64(),
                                     s->getColumn(2).getString(), s->getColumn(3).getInt64(),
                                     s->getColumn(4).getInt64(), s->getColumn(5).getString()});
        }
        return coupons;
    });
}

// Uses the same date condition as listCoupons, so the total fits its pages. Change the two
// together.
Stored<std::int64_t> SqliteStorage::countCoupons(const std::string& fromDate) {
    return read("count coupons", [&](SqliteConnection& c) {
        auto s = c.statement("SELECT COUNT(*) FROM coupons WHERE expiration_date >= ?");
        s->bind(1, fromDate);
        // COUNT(*) gives one row even for an empty table, so the step needs no test.
        s->executeStep();
        return static_cast<std::int64_t>(s->getColumn(0).getInt64());
    });
}

// Removes what time has made useless, as one job: if one delete throws, the others are undone too.
// Session rows stay, and so does mail that was sent; the mail condition drops only messages still
// unsent from before mailBefore.
Stored<bool> SqliteStorage::purgeExpired(std::int64_t now, std::int64_t failuresBefore,
                                         std::int64_t mailBefore) {
    return write("purge expired tokens", [&](SqliteConnection& c) {
        const std::pair<const char*, std::int64_t> purges[] = {
            {"DELETE FROM auth_tokens WHERE expires_at <= ?", now},
            {"DELETE FROM refresh_tokens WHERE expires_at <= ?", now},
            {"DELETE FROM reset_tokens WHERE expires_at <= ?", now},
            {"DELETE FROM login_failures WHERE last_failure < ?", failuresBefore},
            {"DELETE FROM mail_outbox WHERE sent_at IS NULL AND created_at < ?", mailBefore},
        };
        for (const auto& [sql, before] : purges) {
            auto s = c.statement(sql);
            s->bind(1, static_cast<int64_t>(before));
            s->exec();
        }
        auto keys = c.statement("DELETE FROM wristband_upload_keys WHERE created_at <= ?");
        // With a now of 1000 and a lifetime of, say, 300, keys created at 700 or earlier go. An
        // upload repeated after that is no longer recognised and is added again.
        keys->bind(1, static_cast<int64_t>(now - kUploadKeyLifetime));
        keys->exec();
        return true;
    });
}

// Gathers what is stored about one user, table by table, on one connection. The users row comes
// first: without it the result is an empty optional, and it supplies the e-mail key for the two
// tables that have no user id.
Stored<std::optional<AccountData>> SqliteStorage::accountData(std::int64_t userId) {
    return read("read account data", [&](SqliteConnection& c) -> std::optional<AccountData> {
        const auto id = static_cast<int64_t>(userId);
        AccountData a;
        std::string emailKey;
        {
            auto s = c.statement("SELECT id, name, email, created_at, email_key FROM users WHERE id = ?");
            s->bind(1, id);
            if (!s->executeStep()) return std::nullopt;
            a.id = s->getColumn(0).getInt64();
            a.name = s->getColumn(1).getString();
            a.email = s->getColumn(2).getString();
            a.createdAt = s->getColumn(3).getInt64();
            emailKey = s->getColumn(4).getString();
            s->reset();
        }
        {
            auto s = c.statement("SELECT body, updated_at FROM profiles WHERE user_id = ?");
            s->bind(1, id);
            // A missing profile row is not an error here; the profile fields just keep their
            // defaults.
            if (s->executeStep()) {
                a.profile = s->getColumn(0).getString();
                a.profileUpdatedAt = s->getColumn(1).getInt64();
            }
            s->reset();
        }
        {
            auto s = c.statement(kAllDaysOfUser);
            s->bind(1, id);
            while (s->executeStep()) a.days.push_back(readDay(*s));
        }
        {
            auto s = c.statement(
                "SELECT id, created_at, revoked FROM sessions WHERE user_id = ? ORDER BY created_at");
            s->bind(1, id);
            // Runs parallel to a.sessions: ids[i] is the id of a.sessions[i]. The ids are needed
            // for the token queries but are not put into the session entries themselves.
            std::vector<std::string> ids;
            while (s->executeStep()) {
                ids.push_back(s->getColumn(0).getString());
                a.sessions.push_back({s->getColumn(1).getInt64(), s->getColumn(2).getInt() != 0, {}, {}});
            }
            // The token queries order by expiry within each session. Both statements are taken
            // from the cache again on each pass, which works because t and r are released at the
            // end of the pass before.
            for (std::size_t i = 0; i < ids.size(); ++i) {
                auto t = c.statement(
                    "SELECT expires_at FROM auth_tokens WHERE session_id = ? ORDER BY expires_at");
                t->bind(1, ids[i]);
                while (t->executeStep()) a.sessions[i].authExpiries.push_back(t->getColumn(0).getInt64());
                t->reset();
                auto r = c.statement(
                    "SELECT expires_at, used FROM refresh_tokens WHERE session_id = ? ORDER BY expires_at");
                r->bind(1, ids[i]);
                while (r->executeStep()) {
                    a.sessions[i].refreshTokens.emplace_back(r->getColumn(0).getInt64(),
                                                             r->getColumn(1).getInt() != 0);
                }
                r->reset();
            }
        }
        {
            auto s = c.statement(
                "SELECT created_at, expires_at, used FROM reset_tokens WHERE user_id = ? ORDER BY "
                "created_at");
            s->bind(1, id);
            while (s->executeStep()) {
                a.resetLinks.push_back(
                    {s->getColumn(0).getInt64(), s->getColumn(1).getInt64(), s->getColumn(2).getInt() != 0});
            }
        }
        {
            // Mail is matched by address: the recipient is lower-cased and compared with the
            // account's key, so the key has to be in lower case for this to match. deleteAccount
            // uses the same condition and must stay in step with it.
            auto s = c.statement(
                "SELECT subject, created_at, sent_at FROM mail_outbox WHERE lower(recipient) = ? ORDER BY "
                "id");
            s->bind(1, emailKey);
            while (s->executeStep()) {
                AccountData::Mail m{s->getColumn(0).getString(), s->getColumn(1).getInt64(), std::nullopt};
                // An empty sentAt marks a mail that is still waiting in the outbox.
                if (!s->getColumn(2).isNull()) m.sentAt = s->getColumn(2).getInt64();
                a.mail.push_back(std::move(m));
            }
        }
        {
            auto s = c.statement(
                "SELECT upload_key, day, created_at FROM wristband_upload_keys WHERE user_id = ? ORDER BY "
                "created_at");
            s->bind(1, id);
            while (s->executeStep()) {
                a.uploadKeys.push_back(
                    {s->getColumn(0).getString(), s->getColumn(1).getString(), s->getColumn(2).getInt64()});
            }
        }
        {
            auto s = c.statement(
                "SELECT address, failures, last_failure, locked_until FROM login_failures WHERE email_key = "
                "? "
                "ORDER BY last_failure");
            s->bind(1, emailKey);
            while (s->executeStep()) {
                a.loginFailures.push_back({s->getColumn(0).getString(), s->getColumn(1).getInt64(),
                                           s->getColumn(2).getInt64(), s->getColumn(3).getInt64()});
            }
        }
        return a;
    });
}

// Removes the account and the rows tied to it in one job, so a failure on the way restores
// everything. Gives false for an unknown id. A new table that references users or sessions needs a
// delete here, or the last statement fails on its foreign key.
Stored<bool> SqliteStorage::deleteAccount(std::int64_t userId) {
    return write("delete account", [&](SqliteConnection& c) {
        const auto id = static_cast<int64_t>(userId);
        std::string emailKey;
        {
            auto s = c.statement("SELECT email_key FROM users WHERE id = ?");
            s->bind(1, id);
            if (!s->executeStep()) return false;
            // Read before anything is deleted, since the users row is the only place that links
            // the id to the key used further down.
            emailKey = s->getColumn(0).getString();
            s->reset();
        }
        // Children first: the foreign keys are enforced.
        for (const char* sql :
             {"DELETE FROM auth_tokens WHERE session_id IN (SELECT id FROM sessions WHERE user_id = ?)",
              "DELETE FROM refresh_tokens WHERE session_id IN (SELECT id FROM sessions WHERE user_id = ?)",
              "DELETE FROM sessions WHERE user_id = ?", "DELETE FROM reset_tokens WHERE user_id = ?",
              "DELETE FROM profiles WHERE user_id = ?", "DELETE FROM wristband_days WHERE user_id = ?",
              "DELETE FROM wristband_upload_keys WHERE user_id = ?"}) {
            auto s = c.statement(sql);
            s->bind(1, id);
            s->exec();
        }
        // These two tables carry no user id and no foreign key. SQLite would not complain if their
        // rows were left behind, so nothing but this loop removes them with the account.
        for (const char* sql : {"DELETE FROM login_failures WHERE email_key = ?",
                                "DELETE FROM mail_outbox WHERE lower(recipient) = ?"}) {
            auto s = c.statement(sql);
            s->bind(1, emailKey);
            s->exec();
        }
        auto s = c.statement("DELETE FROM users WHERE id = ?");
        s->bind(1, id);
        return s->exec() == 1;
    });
}

// Borrows a reader like any other read, so the answer also waits when all readers are lent. It
// shows that a read-only connection answers and says nothing about the writer.
Stored<bool> SqliteStorage::ping() {
    return read("ping", [&](SqliteConnection& c) {
        auto s = c.statement("SELECT 1");
        return s->executeStep();
    });
}

}  // namespace paso::server
