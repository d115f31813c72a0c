#include "platform/FileWriter.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/Log.h"

namespace paso {
namespace fs = std::filesystem;

namespace {

struct Job {
    std::string key;
    std::string backupKey;
    FileWriter::Request request;
    // The newest ticket merged into it.
    std::uint64_t ticket;
};

struct FileRecord {
    // The newest ticket written (or failed) and whether that write succeeded.
    std::uint64_t done = 0;
    bool ok = true;
};

struct WriterState {
    std::mutex mutex;
    // The writer waits here for jobs; callers of Wait for the writer to finish one.
    std::condition_variable work;
    std::condition_variable finished;
    std::deque<Job> queue;
    // The keys of the job being written (its file and its backup); empty while idle.
    std::string current;
    std::string currentBackup;
    std::unordered_map<std::string, FileRecord> files;
    std::uint64_t lastTicket = 0;
    bool threadStarted = false;
};

// Never destroyed, like the log: a write may still be under way while the process exits (after
// WaitAll at exit has let every queued one finish).
WriterState* state = nullptr;
thread_local bool onWriterThread = false;

WriterState& State();

void DrainAtExit() { FileWriter::WaitAll(); }

// A forked child has no writer thread: it starts with a state of its own and leaves the parent's
// queue to the parent.
void LockBeforeFork() { state->mutex.lock(); }
void UnlockInParent() { state->mutex.unlock(); }
void FreshStateInChild() { state = new WriterState(); }

WriterState& State() {
    static const bool initialised = [] {
        state = new WriterState();
        ::pthread_atfork(LockBeforeFork, UnlockInParent, FreshStateInChild);
        std::atexit(DrainAtExit);
        return true;
    }();
    (void)initialised;
    return *state;
}

std::string KeyOf(const fs::path& file) { return file.lexically_normal().string(); }

// Whether a queued write or the one under way changes the file, as its target or its backup.
bool Queued(const WriterState& s, const std::string& key) {
    if (!s.current.empty() && (s.current == key || s.currentBackup == key)) return true;
    for (const Job& job : s.queue) {
        if (job.key == key || job.backupKey == key) return true;
    }
    return false;
}

void KeepBackup(const fs::path& file, const fs::path& backup, FileMode mode) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    const fs::path staging = backup.string() + ".tmp";
    fs::remove(staging, ec);
    fs::create_hard_link(file, staging, ec);
    if (!ec) fs::rename(staging, backup, ec);
    // A rename onto a second name of the same file (no write since the last backup) succeeds and
    // leaves the staging name.
    if (!ec) {
        fs::remove(staging, ec);
        return;
    }
    fs::remove(staging, ec);
    // Some file systems have no hard links. (On this thread, reads do not wait for the writer.)
    const std::optional<std::string> current = Files::ReadAll(file);
    if (!current || !Files::WriteAtomic(backup, *current, mode)) {
        Log::Error("cannot keep a backup of " + file.string() + " at " + backup.string());
    }
}

// `written`: the writer's last write of the file succeeded.
bool Perform(const FileWriter::Request& request, bool written) {
    if (!request.backup.empty() && (request.fileKnownGood || (request.afterOwnWrite && written))) {
        KeepBackup(request.file, request.backup, request.mode);
    }
    const bool ok = Files::WriteAtomic(request.file, request.content, request.mode);
    if (!ok && !request.failure.empty()) Log::Error(request.failure);
    return ok;
}

void Run(WriterState* s) {
    onWriterThread = true;
    std::unique_lock lock(s->mutex);
    for (;;) {
        s->work.wait(lock, [s] { return !s->queue.empty(); });
        Job job = std::move(s->queue.front());
        s->queue.pop_front();
        s->current = job.key;
        s->currentBackup = job.backupKey;
        const auto last = s->files.find(job.key);
        const bool written = last != s->files.end() && last->second.done > 0 && last->second.ok;
        lock.unlock();
        const bool ok = Perform(job.request, written);
        lock.lock();
        s->current.clear();
        s->currentBackup.clear();
        s->files[job.key] = {job.ticket, ok};
        s->finished.notify_all();
    }
}

}  // namespace

std::uint64_t FileWriter::Write(Request request) {
    WriterState& s = State();
    std::string key = KeyOf(request.file);
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(s.mutex);
        ticket = ++s.lastTicket;
        bool merged = false;
        for (Job& job : s.queue) {
            if (job.key != key) continue;
            job.request.content = std::move(request.content);
            job.request.mode = request.mode;
            job.request.failure = std::move(request.failure);
            job.ticket = ticket;
            merged = true;
            break;
        }
        if (!merged) {
            std::string backupKey = request.backup.empty() ? std::string() : KeyOf(request.backup);
            s.queue.push_back({std::move(key), std::move(backupKey), std::move(request), ticket});
        }
        if (!s.threadStarted) {
            s.threadStarted = true;
            std::thread(Run, &s).detach();
        }
    }
    s.work.notify_one();
    return ticket;
}

bool FileWriter::Wait(const fs::path& file) {
    if (onWriterThread) return true;
    WriterState& s = State();
    const std::string key = KeyOf(file);
    std::unique_lock lock(s.mutex);
    s.finished.wait(lock, [&] { return !Queued(s, key); });
    const auto it = s.files.find(key);
    return it == s.files.end() || it->second.ok;
}

bool FileWriter::Done(const fs::path& file, std::uint64_t ticket) {
    WriterState& s = State();
    const std::string key = KeyOf(file);
    std::lock_guard lock(s.mutex);
    const auto it = s.files.find(key);
    return ticket == 0 || (it != s.files.end() && it->second.done >= ticket);
}

void FileWriter::WaitAll() {
    if (onWriterThread) return;
    WriterState& s = State();
    std::unique_lock lock(s.mutex);
    s.finished.wait(lock, [&] { return s.queue.empty() && s.current.empty(); });
}

}  // namespace paso
