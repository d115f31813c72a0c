/*
 * Exercises whole-file reads and atomic writes, then the lookup of the data and assets folders,
 * against a real file system. The file tests each work in a temporary folder of their own and
 * check contents, permission bits and leftover entries, using captured stderr and a log mark where
 * a failure is expected. The folder tests change process-wide state, namely environment variables,
 * the app folder name and the chosen folders. ScopedEnv puts the variables back, while the tests
 * reset the data folder and app name themselves.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "TempFolder.h"
#include "platform/Log.h"

namespace paso {
namespace {

namespace fs = std::filesystem;

// Sets (or clears, for nullptr) an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Empty optional means the variable was not set, which the destructor restores by unsetting
    // it; a variable set to an empty string is restored as such.
    std::optional<std::string> old_;
};

unsigned PermissionBits(const fs::path& file) {
    // Zeroed first, so a failed stat yields 0 and the comparison with the expected mode fails
    // instead of reading garbage.
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(Files, WriteThenReadWholeFile) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "PlayerData.json";
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_EQ(Files::ReadAll(file), std::nullopt);

    // The length is given because the constructor taking a bare literal would stop at the NUL
    // after "a"; the six bytes also cover a newline and 0xFF, which is not valid UTF-8.
    const std::string binary("a\0b\nc\xFF", 6);
    ASSERT_TRUE(Files::WriteAtomic(file, binary));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_EQ(Files::ReadAll(file), binary);

    ASSERT_TRUE(Files::WriteAtomic(file, ""));  // a shorter write truncates
    EXPECT_EQ(Files::ReadAll(file), "");

    const std::string big(3 * 1024 * 1024 + 7, 'x');  // larger than one read or write call
    ASSERT_TRUE(Files::WriteAtomic(file, big));
    EXPECT_EQ(Files::ReadAll(file), big);

    EXPECT_TRUE(Files::Remove(file));
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::Remove(file)) << "removing a missing file is not a failure";
    // Only the target is left behind: no temporaries.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// The token file holds secrets: it must be readable by the user only, also when it replaces a
// file that was readable by others.
TEST(Files, ModeOfTheWrittenFile) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "HeaderData.json";
    ASSERT_TRUE(Files::WriteAtomic(file, "{}"));
    EXPECT_EQ(PermissionBits(file), 0644u);
    // Same path as the 0644 file above, so the replacement has to end up with the narrower mode
    // and not inherit the old one.
    ASSERT_TRUE(Files::WriteAtomic(file, "{}", FileMode::OwnerOnly));
    EXPECT_EQ(PermissionBits(file), 0600u);
}

TEST(Files, FailedWriteIsLoggedAndKeepsTheOldFile) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "settings.json";
    ASSERT_TRUE(Files::WriteAtomic(file, "old"));

    // Taken before the failing writes, so that only log lines added from here on can satisfy the
    // check below.
    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    // The parent folder does not exist, and the write is expected to fail rather than create it.
    EXPECT_FALSE(Files::WriteAtomic(dir.Path() / "missing" / "settings.json", "new"));
    fs::create_directory(dir.Path() / "folder");
    EXPECT_FALSE(Files::WriteAtomic(dir.Path() / "folder", "new")) << "a folder is never replaced by a file";
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Log::ContainsSince(mark, "missing/settings.json"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "folder"));
    EXPECT_TRUE(fs::is_empty(dir.Path() / "folder"));

    // A folder we may not write to (skipped as root, who may write anywhere).
    if (::geteuid() != 0) {
        // Read and execute still allow listing and lookup, but without write permission no entry
        // can be created or renamed in the folder.
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Files::WriteAtomic(file, "new"));
        testing::internal::GetCapturedStderr();
        // Write permission has to come back before the temporary folder can be emptied.
        fs::permissions(dir.Path(), fs::perms::owner_all);
    }
    EXPECT_EQ(Files::ReadAll(file), "old");
}

// A killed writer leaves its temporary behind; the next write of the same file clears it up.
TEST(Files, StaleTemporariesAreRemoved) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "PlayerData.json";
    // The name is a dot, the target's file name, ".tmp-" and a suffix; the next path differs only
    // in the target's name, which is what decides whether a write clears it.
    const fs::path stale = dir.Path() / ".PlayerData.json.tmp-abc123";
    const fs::path other = dir.Path() / ".other.json.tmp-abc123";
    ASSERT_TRUE(Files::WriteAtomic(stale, "half"));
    ASSERT_TRUE(Files::WriteAtomic(other, "half"));
    ASSERT_TRUE(Files::WriteAtomic(file, "whole"));
    EXPECT_FALSE(Files::Exists(stale));
    EXPECT_TRUE(Files::Exists(other)) << "temporaries of other files are not ours to remove";
}

TEST(Files, ReadingAFolderFailsWithALogLine) {
    test::TempFolder dir;
    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Files::ReadAll(dir.Path()), std::nullopt);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Log::ContainsSince(mark, dir.Path().string()));
}

TEST(Files, DataFolderDefaults) {
    test::TempFolder dir;
    struct Case {
        const char* name;
        const char* pasoDataDir;
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    } cases[] = {
        {"explicit variable wins", "/a/data", "/b", "/c", "/a/data"},
        {"XDG data home", nullptr, "/b/share", "/c", "/b/share/somegame"},
        {"relative XDG data home is ignored", nullptr, "rel", "/c", "/c/.local/share/somegame"},
        {"home", nullptr, nullptr, "/c", "/c/.local/share/somegame"},
    };
    // This name becomes the last path component of the defaults, as in "/c/.local/share/somegame";
    // an explicit PASO_DATA_DIR is used without it.
    Files::SetAppFolderName("somegame");
    for (const Case& c : cases) {
        // The folder is created on first use, so the case's paths live in the temporary folder.
        auto inside = [&](const char* p) -> std::optional<std::string> {
            // Joining an absolute path would discard the temporary folder, so the leading slash is
            // dropped: "/b/share" becomes "b/share" inside it. A relative value such as "rel" is
            // passed on as it is, since being relative is what that case tests.
            if (!p) return std::nullopt;
            return p[0] == '/' ? (dir.Path() / (p + 1)).string() : std::string(p);
        };
        auto a = inside(c.pasoDataDir), b = inside(c.xdgDataHome), h = inside(c.home);
        ScopedEnv e1("PASO_DATA_DIR", a ? a->c_str() : nullptr);
        ScopedEnv e2("XDG_DATA_HOME", b ? b->c_str() : nullptr);
        ScopedEnv e3("HOME", h ? h->c_str() : nullptr);
        // Reset in each round after the variables are set, so a folder settled in the previous
        // round cannot answer for this one.
        Files::SetDataFolder(fs::path());  // back to the default
        const fs::path expected = dir.Path() / c.expected.relative_path();
        EXPECT_EQ(Files::DataFolder(), expected) << c.name;
        EXPECT_TRUE(fs::is_directory(expected)) << c.name;
    }
    Files::SetDataFolder(dir.Path() / "set");
    EXPECT_EQ(Files::DataFolder(), dir.Path() / "set");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "set"));
    Files::SetDataFolder(fs::path());  // the folder above goes with this test
    Files::SetAppFolderName("");
}

TEST(Files, AssetsFolderDefaults) {
    {
        // This path is only compared, so it need not exist on the machine running the test.
        ScopedEnv env("PASO_ASSETS_DIR", "/opt/paso/assets");
        Files::SetAssetsFolder(fs::path());
        EXPECT_EQ(Files::AssetsFolder(), "/opt/paso/assets");
    }
    {
        ScopedEnv env("PASO_ASSETS_DIR", nullptr);
        Files::SetAssetsFolder(fs::path());
        // On Linux this link names the running executable, so without the variable the default is
        // the "assets" folder beside the test binary.
        EXPECT_EQ(Files::AssetsFolder(), fs::read_symlink("/proc/self/exe").parent_path() / "assets");
    }
    Files::SetAssetsFolder("/elsewhere");
    EXPECT_EQ(Files::AssetsFolder(), "/elsewhere");
}

}  // namespace
}  // namespace paso
