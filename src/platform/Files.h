#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace paso {

// Who may read a file written by Files::WriteAtomic.
enum class FileMode {
    Normal,     // 0644: the owner writes, everyone may read
    OwnerOnly,  // 0600: secrets such as session tokens
};

// The application's private data folder, the packaged (read-only) assets folder, and whole-file
// reads and writes. Failures are logged with the file's name and reported through the return value.
// Reads, Exists and Remove of a file first wait for its writes queued on the FileWriter.
class Files {
public:
    // The name of the app's folder in the user's data home, set by the app before the data folder is
    // first used; the executable's name until then.
    static void SetAppFolderName(std::string name);
    // Overrides the data folder (the --data-dir flag, tests); an empty path restores the default.
    // The folder is created on first use, readable by its user only (0700).
    static void SetDataFolder(const std::filesystem::path& folder);
    // PASO_DATA_DIR if set, else $XDG_DATA_HOME/<app folder>, else ~/.local/share/<app folder>.
    static std::filesystem::path DataFolder();

    // Overrides the assets folder; an empty path restores the default.
    static void SetAssetsFolder(const std::filesystem::path& folder);
    // PASO_ASSETS_DIR if set, else the "assets" folder beside the executable.
    static std::filesystem::path AssetsFolder();

    // The whole file, or nullopt when it is missing or unreadable (only the latter is logged).
    static std::optional<std::string> ReadAll(const std::filesystem::path& file);
    // Replaces the file's content so that a crash at any moment leaves either the old or the new
    // content: a temporary beside it is written and synced, then renamed over it. On failure the
    // old file is left intact.
    static bool WriteAtomic(const std::filesystem::path& file, std::string_view content,
                            FileMode mode = FileMode::Normal);
    static bool Exists(const std::filesystem::path& file);
    // True when the file is gone afterwards (also when it never existed); false on an error.
    static bool Remove(const std::filesystem::path& file);
};

}  // namespace paso
