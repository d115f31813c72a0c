#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "TempDir.h"

// The real backend on a loopback port with a fresh SQLite database and one signed-in player.
class BandBackend {
public:
    // `extra`: more flag and value pairs for the server.
    explicit BandBackend(const paso::server::test::TempDir& dir, std::vector<std::string> extra = {})
        : dir_(dir), extra_(std::move(extra)) {
        Start();
    }

    void Start() {
        std::vector<std::string> args{"--database",
                                      dir_.file("server.db"),
                                      "--clock-offset-file",
                                      dir_.file("clock-offset"),
                                      "--time-zone",
                                      "Etc/UTC",
                                      "--auth-limit-per-address",
                                      "100000",
                                      "--auth-limit-per-account",
                                      "100000",
                                      "--log-level",
                                      "warn"};
        args.insert(args.end(), extra_.begin(), extra_.end());
        server_ = std::make_unique<paso::server::test::ServerProcess>(args, dir_.file("server.log"));
        ASSERT_TRUE(server_->started()) << "the backend did not start; log in " << dir_.file("server.log");
        client_ = std::make_unique<paso::server::test::HttpClient>(server_->baseUrl());
    }
    void Stop() {
        client_.reset();
        server_->stop();
    }
    std::string BaseUrl() const { return server_->baseUrl(); }

    // Signs up and logs in; the login token.
    std::string SignUp(const std::string& email) {
        const std::string body = R"({"name":"Ana","email":")" + email + R"(","password":"saltarin42"})";
        EXPECT_EQ(Call("POST", "v1/users/signup", body).status, 200);
        const auto login =
            Call("POST", "v1/users/login", R"({"email":")" + email + R"(","password":"saltarin42"})");
        EXPECT_EQ(login.status, 200) << login.body;
        auth_ = login.header("auth");
        return auth_;
    }

    // Uploads a day `daysAgo` days before today, with the server's clock moved back for the upload.
    void Upload(int daysAgo, std::int32_t steps, double distance, double calories) {
        SetClockOffset(-86400 * static_cast<std::int64_t>(daysAgo));
        const std::string body = R"({"steps":)" + std::to_string(steps) + R"(,"distance":)" +
                                 std::to_string(distance) + R"(,"calories":)" + std::to_string(calories) +
                                 "}";
        const auto reply = Call("POST", "v1/wristband", body);
        EXPECT_EQ(reply.status, 200) << reply.body;
        SetClockOffset(0);
    }

    std::string Today() { return Call("GET", "v1/wristband/today").body; }

    paso::server::test::HttpReply Call(const std::string& method, const std::string& path,
                                       const std::string& body = {}) {
        return client_->request(method, path, body, {{"auth", auth_}, {"Content-Type", "application/json"}});
    }

    // Replaced whole (written beside, then renamed): the server reads the file on every request, and a
    // half-written one would read as no offset at all.
    void SetClockOffset(std::int64_t seconds) {
        const std::string file = dir_.file("clock-offset");
        std::ofstream(file + ".new") << seconds;
        std::filesystem::rename(file + ".new", file);
    }

private:
    const paso::server::test::TempDir& dir_;
    std::vector<std::string> extra_;
    std::unique_ptr<paso::server::test::ServerProcess> server_;
    std::unique_ptr<paso::server::test::HttpClient> client_;
    std::string auth_;
};
