/*
 * Starts a real server process on a new database for each test and talks to it over HTTP. SetUp
 * obtains the database and calls start, which tests may call again to restart on the same data
 * with other flags. The helpers build on one another: signupAndLogin uses login, and both go
 * through call, which needs the client that start creates.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "TestBackend.h"

namespace paso::server::test {

// Copied from the login reply's headers of the same names; a missing header leaves an empty
// string.
struct Tokens {
    std::string auth, rauth, encrypted;
};

// A server on a fresh database with the test clock, and a client for it.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skip;
        database_ = testDatabase(dir_, skip);
        // The skip returns from SetUp, so server_ and client_ stay null.
        if (database_.empty()) GTEST_SKIP() << skip;
        start({});
    }

    // (Re)starts the server on the same database; extra holds flag and value pairs.
    void start(const std::vector<std::string>& extra) {
        // The old client and server are released before a new server opens the same database.
        client_.reset();
        server_.reset();
        // Flag -> value; extra flags replace these (a flag may be given only once).
        std::map<std::string, std::string> flags{{"--database", database_},
                                                 {"--clock-offset-file", dir_.file("clock-offset")},
                                                 {"--auth-limit-per-address", "100000"},
                                                 {"--auth-limit-per-account", "100000"},
                                                 {"--log-level", "warn"}};
        // Passing {"--log-level", "info"} replaces "warn" instead of adding a second flag. A last
        // flag without a value is ignored.
        for (std::size_t i = 0; i + 1 < extra.size(); i += 2) flags[extra[i]] = extra[i + 1];
        std::vector<std::string> args;
        for (const auto& [flag, value] : flags) {
            args.push_back(flag);
            args.push_back(value);
        }
        server_ = std::make_unique<ServerProcess>(args, dir_.file("server.log"));
        // A failed assertion leaves only this method, with client_ still null; call then answers
        // with status 0.
        ASSERT_TRUE(server_->started()) << "server did not start; log in " << dir_.file("server.log");
        client_ = std::make_unique<HttpClient>(server_->baseUrl());
    }

    // Replaces the earlier offset; the file is closed, and so fully written, on return.
    void setClockOffset(std::int64_t seconds) { std::ofstream(dir_.file("clock-offset")) << seconds; }

    HttpReply call(const std::string& method, const std::string& path, const std::string& body = {},
                   const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        if (!client_) return {};  // the server did not start; that failure is already reported
        return client_->request(method, path, body, headers);
    }

    static std::string account(const std::string& name, const std::string& email,
                               const std::string& password = "saltarin42") {
        // The values are pasted in without JSON escaping, so quotes or backslashes must arrive
        // already escaped.
        return R"({"name":")" + name + R"(","email":")" + email + R"(","password":")" + password + R"("})";
    }

    Tokens login(const std::string& email, const std::string& password = "saltarin42") {
        const auto r = call("POST", "v1/users/login",
                            R"({"email":")" + email + R"(","password":")" + password + R"("})");
        // EXPECT lets the test go on after a failed login, with whatever headers the reply had.
        EXPECT_EQ(r.status, 200) << r.body;
        return Tokens{r.header("auth"), r.header("rauth"), r.header("encrypted")};
    }

    Tokens signupAndLogin(const std::string& email, const std::string& name = "Ana") {
        const auto r = call("POST", "v1/users/signup", account(name, email));
        EXPECT_EQ(r.status, 200) << r.body;
        // Works because account and login share the same default password; change both together.
        return login(email);
    }

    // Members are destroyed in reverse order, so the client and server go before the folder
    // holding their files. Keep dir_ first.
    TempDir dir_;
    std::string database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<HttpClient> client_;
};

}  // namespace paso::server::test
