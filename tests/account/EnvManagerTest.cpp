/*
 * Checks that EnvManager takes the tester's values from an encoded "env" file while the API
 * address and version stay the build's, whatever that file holds. Each test writes a copy into the
 * data folder, an asset into the assets folder, both or neither, then creates the component and
 * compares its getters, the bytes on disk and the log. Files must be written before Create(), and
 * a test that expects the asset to be copied must run a frame first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/TempFolder.h"
#include "account/EnvManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"

using namespace paso::game;

namespace {

namespace fs = std::filesystem;
using paso::Files;
using paso::Log;

// A file that cannot be opened gives an empty string, not an error, so a missing fixture shows up
// only as a failed comparison later.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the component looks for them. Opening truncates, which lets the case loop overwrite earlier
    // files.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A data folder and an assets folder of the test's own.
class EnvManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data());
        fs::create_directories(assets());
        Files::SetDataFolder(data());
        Files::SetAssetsFolder(assets());
    }
    void TearDown() override {
        // Files keeps both folders in static state that outlives the fixture; without the reset a
        // later test would still point into this one's folder.
        Files::SetDataFolder({});
        Files::SetAssetsFolder({});
    }
    fs::path data() const { return folder.Path() / "data"; }
    fs::path assets() const { return folder.Path() / "assets"; }
    static std::string Fixture(const std::string& name) {
        return ReadBytes(fs::path(PASO_ACCOUNT_FIXTURES) / name);
    }
    EnvManager& Create() {
        EnvManager& env = engine.CreateObject("env").AddComponent<EnvManager>();
        return env;
    }

    // Declared before the engine and so destroyed after it: components never outlive the folder
    // object.
    paso::test::TempFolder folder;
    paso::Engine engine;
};

TEST_F(EnvManagerTest, FirstStartCopiesTheAssetAndReadsIt) {
    const std::string asset = Fixture("dotnet-env.bin");
    WriteBytes(assets() / "env", asset);
    EnvManager& env = Create();
    engine.Step();

    EXPECT_EQ(ReadBytes(data() / "env"), asset);
    // The copy holds the tester's password.
    EXPECT_EQ(fs::status(data() / "env").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(env.API_VERSION(), "v1/");
    EXPECT_EQ(env.API(), std::string(EnvManager::BaseAddress()));
    EXPECT_EQ(env.TEST_USER(), "tester");
    EXPECT_EQ(env.TEST_KEY(), "key-123");
    EXPECT_EQ(env.TEST_PASSWORD(), "fixture-only-value");
    EXPECT_EQ(env.Address("users/login"), std::string(EnvManager::BaseAddress()) + "v1/users/login");
}

// The file's own address ("http://other-host.invalid/", "v9/") never replaces the build's.
TEST_F(EnvManagerTest, LaterStartReadsTheCopyAtOnceAndKeepsTheBuildAddress) {
    WriteBytes(data() / "env", Fixture("dotnet-env.bin"));
    // No frame is run in this test: a copy already in the data folder must be read by the time
    // Create() returns.
    EnvManager& env = Create();
    EXPECT_EQ(env.API(), std::string(EnvManager::BaseAddress()));
    EXPECT_EQ(env.API_VERSION(), "v1/");
    EXPECT_EQ(env.TEST_USER(), "tester");
}

// The base address is the build's, whatever happens to the file: a copy that cannot be read once
// must not leave every later start without a backend.
TEST_F(EnvManagerTest, MissingAssetLeavesTheTesterValuesUnsetAndNoCopy) {
    const std::size_t mark = Log::Mark();
    EnvManager& env = Create();
    EXPECT_EQ(env.API(), std::string(EnvManager::BaseAddress())) << "set at once, before any file";
    engine.Step();
    EXPECT_TRUE(Log::ContainsSince(mark, "Can't read"));
    EXPECT_FALSE(fs::exists(data() / "env"));
    EXPECT_EQ(env.API_VERSION(), "v1/");
    EXPECT_FALSE(env.TEST_USER());
    EXPECT_EQ(env.Address("users/login"), std::string(EnvManager::BaseAddress()) + "v1/users/login");
}

TEST_F(EnvManagerTest, UndecodableCopyIsReplacedFromTheAsset) {
    const std::string asset = Fixture("dotnet-env.bin");
    // "copy" goes to the data folder and "asset" to the assets folder; testerValues tells whether
    // the replacement can be decoded.
    struct Case {
        const char* name;
        std::string copy;
        std::string asset;
        bool testerValues;
    } cases[] = {
        {"another root class", Fixture("dotnet-other-class.bin"), asset, true},
        {"truncated", asset.substr(0, 100), asset, true},
        {"empty", "", asset, true},
        // Copied once and read once: no loop over an asset that is damaged too.
        {"asset damaged too", asset.substr(0, 100), asset.substr(0, 90), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(data() / "env", c.copy);
        WriteBytes(assets() / "env", c.asset);
        const std::size_t mark = Log::Mark();
        // The decode errors are expected, so they are kept out of the test output; the checks read
        // them through the log mark instead.
        testing::internal::CaptureStderr();
        EnvManager& env = Create();
        engine.RunFrames(3);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(env.API(), std::string(EnvManager::BaseAddress()));
        EXPECT_EQ(env.API_VERSION(), "v1/");
        EXPECT_TRUE(Log::ContainsSince(mark, "Can't decode"));
        EXPECT_TRUE(Log::ContainsSince(mark, "replaced from the packaged one"));
        // In the last case the copy is cut at 100 bytes and the asset at 90, so equality proves
        // the replacement even though neither decodes.
        EXPECT_EQ(ReadBytes(data() / "env"), c.asset);
        EXPECT_EQ(env.TEST_USER().has_value(), c.testerValues);
        if (c.testerValues) {
            EXPECT_EQ(env.TEST_PASSWORD(), "fixture-only-value");
        }
        // One engine serves all the cases, so this object goes before the next case rewrites the
        // files; env must not be used after this.
        engine.Destroy(env.gameObject());
        engine.Step();
    }
}

}  // namespace
