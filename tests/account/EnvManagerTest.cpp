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

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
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
    EnvManager& env = Create();
    EXPECT_EQ(env.API(), std::string(EnvManager::BaseAddress()));
    EXPECT_EQ(env.API_VERSION(), "v1/");
    EXPECT_EQ(env.TEST_USER(), "tester");
}

TEST_F(EnvManagerTest, MissingAssetLeavesEverythingUnsetAndNoCopy) {
    const std::size_t mark = Log::Mark();
    EnvManager& env = Create();
    engine.Step();
    EXPECT_TRUE(Log::ContainsSince(mark, "Can't read"));
    EXPECT_FALSE(fs::exists(data() / "env"));
    EXPECT_FALSE(env.API());
    EXPECT_FALSE(env.TEST_USER());
    // Before the values are set an address is the bare path (which the web client refuses).
    EXPECT_EQ(env.Address("users/login"), "users/login");
}

TEST_F(EnvManagerTest, UndecodableCopySetsNothing) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"another root class", Fixture("dotnet-other-class.bin")},
        {"truncated", Fixture("dotnet-env.bin").substr(0, 100)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        WriteBytes(data() / "env", c.bytes);
        const std::size_t mark = Log::Mark();
        EnvManager& env = Create();
        engine.Step();
        EXPECT_FALSE(env.API()) << c.name;
        EXPECT_FALSE(env.API_VERSION()) << c.name;
        EXPECT_FALSE(env.TEST_USER()) << c.name;
        EXPECT_FALSE(env.TEST_PASSWORD()) << c.name;
        EXPECT_TRUE(Log::ContainsSince(mark, "Can't decode")) << c.name;
    }
}

}  // namespace
