/*
 * Resolves the data and assets folders once and caches them under one mutex, and does whole-file
 * reads and replacements through POSIX calls. A folder comes from an explicit override or, on
 * first request, from the environment with fallbacks. Reads, existence checks and removals first
 * wait on FileWriter for that file's queued writes. WriteAtomic does not wait, because it is what
 * the writer thread itself runs: it fills a temporary, syncs it, renames it over the target and
 * syncs the folder.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/FileWriter.h"
#include "platform/Log.h"

namespace paso {
namespace fs = std::filesystem;

namespace {

// An empty optional means the folder is not yet resolved; the next getter call fills it in. The
// mutex is not recursive, so the default-folder helpers, which run while it is held, must not call
// back into the folder functions of Files.
struct FolderState {
    std::mutex mutex;
    std::optional<fs::path> dataFolder;
    bool dataFolderCreated = false;
    std::optional<fs::path> assetsFolder;
    std::string appFolderName;
};

FolderState& Folders() {
    static FolderState state;
    return state;
}

// A variable set to an empty string counts as unset, so the caller moves on to its next fallback.
std::optional<fs::path> EnvPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

// The executable's name, for an app that names no folder of its own.
std::string ExecutableName() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec || exe.filename().empty() ? std::string("paso") : exe.filename().string();
}

// PASO_DATA_DIR is used exactly as given, while the other bases get the folder name appended: with
// only HOME=/home/u set and the name "game", the result is /home/u/.local/share/game.
fs::path DefaultDataFolder(const std::string& appFolderName) {
    if (auto dir = EnvPath("PASO_DATA_DIR")) return *dir;
    const std::string folder = appFolderName.empty() ? ExecutableName() : appFolderName;
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (auto xdg = EnvPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / folder;
    if (auto home = EnvPath("HOME")) return *home / ".local" / "share" / folder;
    return fs::current_path() / folder;
}

fs::path DefaultAssetsFolder() {
    if (auto dir = EnvPath("PASO_ASSETS_DIR")) return *dir;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        Log::Error("cannot find the executable's folder: " + ec.message());
        // This relative path depends on the working directory, and AssetsFolder caches it like a
        // found one.
        return fs::path("assets");
    }
    return exe.parent_path() / "assets";
}

std::string ErrnoText() { return std::strerror(errno); }

// One write may take only part of the data: if 60 of 100 bytes go out, the pointer moves on by 60
// and the loop retries with 40. Empty content succeeds without a call.
bool WriteFully(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporaries left by a process killed mid-write would pile up; one writer per file means any
// earlier temporary of this file is stale.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

bool SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: the file system cannot sync folders
    ::close(fd);
    return ok;
}

}  // namespace

void Files::SetAppFolderName(std::string name) {
    FolderState& s = Folders();
    std::lock_guard lock(s.mutex);
    s.appFolderName = std::move(name);
}

void Files::SetDataFolder(const fs::path& folder) {
    FolderState& s = Folders();
    std::lock_guard lock(s.mutex);
    s.dataFolder = folder.empty() ? std::nullopt : std::optional<fs::path>(folder);
    // The new folder has not been created or given its permissions yet, so the next DataFolder
    // call must do both.
    s.dataFolderCreated = false;
}

fs::path Files::DataFolder() {
    FolderState& s = Folders();
    std::lock_guard lock(s.mutex);
    // Once resolved, the path stays cached, so a later SetAppFolderName has no effect until
    // SetDataFolder is given an empty path.
    if (!s.dataFolder) s.dataFolder = DefaultDataFolder(s.appFolderName);
    if (!s.dataFolderCreated) {
        std::error_code ec;
        fs::create_directories(*s.dataFolder, ec);
        // The folder holds a child's profile and the session tokens: its user's only, whatever the
        // umask or an older run left.
        if (!ec) fs::permissions(*s.dataFolder, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            Log::Error("cannot create the data folder " + s.dataFolder->string() + ": " + ec.message());
        } else {
            // Set only on success, so after a failure each later call tries again; the path is
            // returned either way.
            s.dataFolderCreated = true;
        }
    }
    return *s.dataFolder;
}

void Files::SetAssetsFolder(const fs::path& folder) {
    FolderState& s = Folders();
    std::lock_guard lock(s.mutex);
    s.assetsFolder = folder.empty() ? std::nullopt : std::optional<fs::path>(folder);
}

fs::path Files::AssetsFolder() {
    FolderState& s = Folders();
    std::lock_guard lock(s.mutex);
    if (!s.assetsFolder) s.assetsFolder = DefaultAssetsFolder();
    return *s.assetsFolder;
}

std::optional<std::string> Files::ReadAll(const fs::path& file) {
    // The result is ignored: after a failed write, the read returns what is on disk. On the writer
    // thread this returns at once, which lets the backup code there call ReadAll without deadlock.
    FileWriter::Wait(file);
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("cannot read " + file.string() + ": " + ErrnoText());
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("cannot read " + file.string() + ": " + ErrnoText());
            ::close(fd);
            // A failure midway discards what was read, so a caller never mistakes a partial file
            // for a whole one.
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool Files::WriteAtomic(const fs::path& file, std::string_view content, FileMode mode) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // For "save.json" the temporaries are named ".save.json.tmp-" plus six characters that
    // mkostemp fills in. They share the target's folder because rename cannot cross file systems.
    const std::string prefix = "." + file.filename().string() + ".tmp-";
    RemoveStaleTemporaries(folder, prefix);

    std::string temp = (folder / (prefix + "XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Error("cannot write " + file.string() + ": " + ErrnoText());
        return false;
    }
    const mode_t bits = mode == FileMode::OwnerOnly ? 0600 : 0644;
    // fchmod sets the exact mode whatever the umask. The sync must precede the rename, or a crash
    // could leave the new name pointing at incomplete data.
    bool ok = WriteFully(fd, content) && ::fchmod(fd, bits) == 0 && ::fsync(fd) == 0;
    // The error text is taken before close and unlink, which may change errno.
    std::string failure = ok ? std::string() : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        failure = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("cannot write " + file.string() + ": " + failure);
        return false;
    }
    // Without syncing the folder the rename itself may not survive a power cut.
    if (!SyncFolder(folder)) {
        Log::Error("cannot sync the folder of " + file.string() + ": " + ErrnoText());
        return false;
    }
    return true;
}

bool Files::Exists(const fs::path& file) {
    FileWriter::Wait(file);
    std::error_code ec;
    return fs::exists(file, ec);
}

bool Files::Remove(const fs::path& file) {
    // A queued write must not bring the file back afterwards.
    FileWriter::Wait(file);
    std::error_code ec;
    // Removing a missing file sets no error, so only the error code decides the result.
    fs::remove(file, ec);
    if (ec) {
        Log::Error("cannot remove " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace paso
