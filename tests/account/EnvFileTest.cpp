/*
 * Tests the decoding of the env file, a BinaryFormatter stream, from three sides: fixtures written
 * by .NET, the output of the build's own tool, and a good fixture with deliberate damage.
 * EnvManager::Decode gives either the values or a reason in error, and the tests match part of
 * that reason to see that the intended check did the refusing. NrbfReader::Read is called directly
 * where a test looks at raw members or at cut streams.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/TempFolder.h"
#include "account/EnvManager.h"
#include "account/NrbfReader.h"

using namespace paso::game;

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string Fixture(const std::string& name) { return ReadBytes(fs::path(PASO_ACCOUNT_FIXTURES) / name); }

// Files written by .NET's own BinaryFormatter (tools/env-fixtures), so the reader follows the
// real format and not only our own writer.
TEST(EnvFileTest, ReadsWhatBinaryFormatterWrites) {
    struct Case {
        const char* file;
        const char* user;
        const char* key;
        const char* password;
    } cases[] = {
        {"dotnet-env.bin", "tester", "key-123", "fixture-only-value"},
        // The same string object in three members: later ones are references to the first.
        {"dotnet-env-shared-string.bin", "same", "same", "p"},
        // Members without a value are null records; they read as empty.
        {"dotnet-env-nulls.bin", "only-user", "", ""},
        {"dotnet-env-unicode.bin", "josé.niño", "ñandú-€-😀", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<EnvManager::Env> env = EnvManager::Decode(Fixture(c.file), error);
        ASSERT_TRUE(env) << c.file << ": " << error;
        EXPECT_EQ(env->TEST_USER, c.user) << c.file;
        EXPECT_EQ(env->TEST_KEY, c.key) << c.file;
        EXPECT_EQ(env->TEST_PASSWORD, c.password) << c.file;
    }
    // The raw record shows that API is the third member sharing the string, while API_VERSION has
    // a value of its own.
    NrbfReader::Result read = NrbfReader::Read(Fixture("dotnet-env-shared-string.bin"));
    ASSERT_TRUE(read.root);
    EXPECT_EQ(read.root->Find("API")->value, "same");
    EXPECT_EQ(read.root->Find("API_VERSION")->value, "v1/");
}

// Both files come from the fixtures as complete streams; what rules them out is the root, a class
// other than EnvManager+Env or a bare string.
TEST(EnvFileTest, OtherRootsAreRefused) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"dotnet-other-class.bin", "not an EnvManager+Env"},
        {"dotnet-string-root.bin", "not a class record"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(EnvManager::Decode(Fixture(c.file), error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
}

// Our writer (the build's tool) against our reader, with values from the environment and from a
// local settings file, which the environment overrides.
TEST(EnvFileTest, ToolOutputReadsBack) {
    paso::test::TempFolder folder;
    const fs::path settings = folder.Path() / "tester.env";
    // Covers three rules of the settings format: a # line is skipped, spaces around the first =
    // are dropped, and later = signs belong to the value. The temporary stream closes at the end
    // of the statement, so the text is written out before the tool runs.
    std::ofstream(settings) << "# local values\nPASO_TEST_USER = from-file\nPASO_TEST_KEY=k=with=equals\n";
    struct Case {
        const char* name;
        const char* environment;
        bool useSettings;
        const char* user;
        const char* key;
        const char* password;
    } cases[] = {
        {"nothing given", "", false, "", "", ""},
        {"settings file", "", true, "from-file", "k=with=equals", ""},
        {"environment wins", "PASO_TEST_USER='from-env' PASO_TEST_PASSWORD='ü secret' ", true, "from-env",
         "k=with=equals", "ü secret"},
    };
    for (const Case& c : cases) {
        // The out folder is left for the tool to create, and later rows write over the file of the
        // row before.
        const fs::path output = folder.Path() / "out" / "env";
        // The three variables are removed first, so that values set in the developer's shell
        // cannot reach the tool; the row's own assignments come after. The string goes through a
        // shell, hence the single quotes around the paths.
        std::string command = std::string("env -u PASO_TEST_USER -u PASO_TEST_KEY -u PASO_TEST_PASSWORD ") +
                              c.environment + "'" PASO_PYTHON "' '" PASO_WRITE_ENV_TOOL "' --output '" +
                              output.string() + "' --api http://elsewhere.invalid/";
        if (c.useSettings) command += " --settings '" + settings.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
        EXPECT_EQ(fs::status(output).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << c.name;
        std::string error;
        std::optional<EnvManager::Env> env = EnvManager::Decode(ReadBytes(output), error);
        ASSERT_TRUE(env) << c.name << ": " << error;
        // In the last row the user and the password come from the environment, and the key, which
        // it does not set, from the file.
        EXPECT_EQ(env->TEST_USER, c.user) << c.name;
        EXPECT_EQ(env->TEST_KEY, c.key) << c.name;
        EXPECT_EQ(env->TEST_PASSWORD, c.password) << c.name;
        EXPECT_EQ(env->API, "http://elsewhere.invalid/") << c.name;
        // No version is given on the command line, so this is what the tool writes by itself.
        EXPECT_EQ(env->API_VERSION, "v1/") << c.name;
    }
}

// Hand-made damage to a real file. Offsets are those of dotnet-env-shared-string.bin: the header
// (17 bytes), the library record, then the class record at 0x5e.
TEST(EnvFileTest, DamagedStreamsAreRefused) {
    const std::string good = Fixture("dotnet-env-shared-string.bin");
    // The offsets below fit this exact fixture. If it is regenerated with a size other than 213
    // bytes, the test stops here and does not patch the wrong fields.
    ASSERT_EQ(good.size(), 0xd5u);
    // Overwrites bytes in a copy without changing the length, so later offsets stay valid. A
    // literal passed as a plain C string ends at its first zero byte; a patch that contains zeros
    // therefore has to give its length.
    auto patched = [&](std::size_t at, std::string bytes) {
        return std::string(good).replace(at, bytes.size(), bytes);
    };
    // The name length at 0x16 follows the 17-byte header, a record byte and a four-byte id (17 + 1
    // + 4 = 22). It carries seven bits a byte, so FF FF FF FF 07 means 2147483647, while FF as the
    // fifth byte announces a sixth. The member count at 0x72 is a little-endian 32-bit number: FF
    // FF FF 7F is 2147483647 and FF FF FF FF is -1.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "no serialization header"},
        {"garbage", std::string(300, '\xA5'), "no serialization header"},
        {"text", "{\"TEST_USER\":\"x\"}", "no serialization header"},
        {"bytes after the end", good + "x", "bytes after the message end"},
        {"no message end", good.substr(0, good.size() - 1), "no message end"},
        {"wrong version", patched(9, std::string("\x02", 1)), "unsupported format version"},
        {"huge library name length", patched(0x16, "\xFF\xFF\xFF\xFF\x07"), "past the end"},
        {"length prefix longer than five bytes", patched(0x16, "\xFF\xFF\xFF\xFF\xFF"),
         "string length out of range"},
        {"class name length past the end", patched(0x63, "\xF0"), "past the end"},
        {"huge member count", patched(0x72, "\xFF\xFF\xFF\x7F"), "out of range"},
        {"negative member count", patched(0x72, "\xFF\xFF\xFF\xFF"), "out of range"},
        {"member of another type", patched(0xa7, "\x02"), "not a string"},
        {"unknown library", patched(0xac, "\x07"), "unknown library"},
        {"root id of another object", patched(0x5f, "\x05"), "not the root"},
        {"reference to nothing", patched(0xbb, "\x63"), "missing string"},
        {"reference to the root itself", patched(0xbb, std::string("\x01\x00\x00\x00", 4)), "missing string"},
        {"repeated object id", patched(0xc0, "\x03"), "repeated"},
        {"unsupported record", patched(0xb0, "\x01"), "record type 1"},
        {"invalid UTF-8", patched(0xb6, "\xC3\x28"), "not UTF-8"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(EnvManager::Decode(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // Every cut of a good file is a truncated stream.
    for (std::size_t length = 0; length < good.size(); ++length) {
        // The lengths run from 0 to 212; the longest cut loses just the message-end byte, so even
        // a stream with all its members present must give no root.
        std::string error;
        EXPECT_FALSE(NrbfReader::Read(good.substr(0, length)).root) << "cut at " << length;
    }
}

}  // namespace
