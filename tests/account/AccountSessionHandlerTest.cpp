/*
 * Checks AccountSessionHandler against its token file: SetNewData stores a reply's three session
 * headers or nothing, and GetToken reads them back. The file is the shared state, so the tests
 * write it directly, behind the component's back, and compare its text. They also require that
 * headerData is empty afterwards and that the log lines added since a mark do not show the session
 * value they search for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/TempFolder.h"
#include "account/AccountSessionHandler.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"

using namespace paso::game;

namespace {

using paso::Files;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

class AccountSessionHandlerTest : public ::testing::Test {
protected:
    // The data folder is global: it is set before a test creates a component, and put back in
    // TearDown so that later tests do not use a folder that is gone.
    void SetUp() override { Files::SetDataFolder(folder.Path()); }
    void TearDown() override { Files::SetDataFolder({}); }
    std::filesystem::path TokenFile() const { return folder.Path() / AccountSessionHandler::kFileName; }

    paso::test::TempFolder folder;
    paso::Engine engine;
};

TEST_F(AccountSessionHandlerTest, SetNewDataNeedsAllThreeValues) {
    struct Case {
        const char* name;
        paso::HttpHeaders headers;
        bool stored;
    } cases[] = {
        {"all three", {{"auth", "A1"}, {"rauth", "R1"}, {"encrypted", "E1"}, {"other", "x"}}, true},
        {"names in another case", {{"Auth", "A1"}, {"RAUTH", "R1"}, {"Encrypted", "E1"}}, true},
        {"empty values count as present", {{"auth", ""}, {"rauth", ""}, {"encrypted", ""}}, true},
        {"no auth", {{"rauth", "R1"}, {"encrypted", "E1"}}, false},
        {"no rauth", {{"auth", "A1"}, {"encrypted", "E1"}}, false},
        {"no encrypted", {{"auth", "A1"}, {"rauth", "R1"}}, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(TokenFile());
        AccountSessionHandler& session = engine.CreateObject("session").AddComponent<AccountSessionHandler>();
        // Written after the component exists, so that nothing its creation does to the file can
        // hide these values; a refused reply must leave them byte for byte.
        Files::WriteAtomic(TokenFile(), R"({"a":"old-a","r":"old-r","e":"old-e"})");
        const std::size_t mark = paso::Log::Mark();
        EXPECT_EQ(session.SetNewData(c.headers), c.stored) << c.name;
        // Built in the file's order a, r, e: the first row gives {"a":"A1","r":"R1","e":"E1"},
        // without the unrelated header. The row with mixed-case names is also looked up in lower
        // case, which relies on HttpHeaders ignoring case.
        const std::string expected = c.stored ? "{\"a\":\"" + c.headers.at("auth") + "\",\"r\":\"" +
                                                    c.headers.at("rauth") + "\",\"e\":\"" +
                                                    c.headers.at("encrypted") + "\"}"
                                              : R"({"a":"old-a","r":"old-r","e":"old-e"})";
        EXPECT_EQ(ReadText(TokenFile()), expected) << c.name;
        EXPECT_FALSE(session.headerData) << c.name << ": the values stay only in the file";
        for (const auto& line : paso::Log::Since(mark))
            EXPECT_EQ(line.text.find("A1"), std::string::npos) << c.name;
    }
}

// Between operations the values live only in the file: a reply whose values could not be written
// must not count as a stored session, or every later request goes out without a token.
TEST_F(AccountSessionHandlerTest, SetNewDataFailsWhenTheFileCannotBeWritten) {
    AccountSessionHandler& session = engine.CreateObject("session").AddComponent<AccountSessionHandler>();
    // The test creates no folder named missing, so the write has nowhere to go and fails.
    session.headerDataPath = (folder.Path() / "missing" / AccountSessionHandler::kFileName).string();
    const std::size_t mark = paso::Log::Mark();
    EXPECT_FALSE(session.SetNewData({{"auth", "A1"}, {"rauth", "R1"}, {"encrypted", "E1"}}));
    EXPECT_FALSE(session.headerData);
    for (const auto& line : paso::Log::Since(mark)) EXPECT_EQ(line.text.find("A1"), std::string::npos);
}

// Another component may have stored new values since this one was created: every call reads the file.
TEST_F(AccountSessionHandlerTest, GetTokenReadsTheFileEveryTime) {
    AccountSessionHandler& session = engine.CreateObject("session").AddComponent<AccountSessionHandler>();
    // This first read would give a cache the chance to fill; the next one must still return what
    // was written to the file in between.
    EXPECT_EQ(session.GetToken()["auth"], "");
    Files::WriteAtomic(TokenFile(), R"({"a":"second","r":"r2","e":"e2"})");
    EXPECT_EQ(session.GetToken(),
              (std::map<std::string, std::string>{{"auth", "second"}, {"encrypted", "e2"}, {"rauth", "r2"}}));
    // A damaged file gives empty values, and its content is not logged.
    Files::WriteAtomic(TokenFile(), R"({"a":"secret-value",)");
    // The mark comes right before the read, so the search covers what parsing the damaged text
    // logs.
    const std::size_t mark = paso::Log::Mark();
    EXPECT_EQ(session.GetToken()["auth"], "");
    for (const auto& line : paso::Log::Since(mark))
        EXPECT_EQ(line.text.find("secret-value"), std::string::npos);
    EXPECT_FALSE(session.headerData);
}

}  // namespace
