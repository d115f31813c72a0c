// Two servers share one database; one is killed under load and comes back. No acknowledged upload is
// lost, only the requests in flight on the killed server fail, and the restarted server serves again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "TestBackend.h"

namespace paso::server::test {
namespace {

constexpr int kPlayers = 6;
constexpr const char* kPassword = "Caracol-Verde-42";

// What a balancer in front of the servers keeps: their addresses and which of them are up. A
// server that failed a request is left out until it is started again (a passive health check).
class Pool {
public:
    explicit Pool(std::vector<std::string> bases) : bases_(std::move(bases)), up_(bases_.size(), true) {}

    // The server for the n-th request of a client, skipping those that are down; empty if none is up.
    std::string pick(std::size_t n, std::size_t& index) const {
        std::lock_guard lock(mutex_);
        for (std::size_t k = 0; k < bases_.size(); ++k) {
            index = (n + k) % bases_.size();
            if (up_[index]) return bases_[index];
        }
        return {};
    }
    void markDown(std::size_t index) {
        std::lock_guard lock(mutex_);
        up_[index] = false;
    }
    void replace(std::size_t index, std::string base) {
        std::lock_guard lock(mutex_);
        bases_[index] = std::move(base);
        up_[index] = true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> bases_;
    std::vector<bool> up_;
};

struct PlayerLoad {
    std::string auth;
    std::atomic<long> acknowledged{0};
    std::atomic<long> unanswered{0};    // sent, no reply: may or may not have been stored
    std::atomic<long> afterRestart{0};  // acknowledged by the restarted server
};

TEST(ScaleOut, AServerKilledUnderLoadLosesNoAcknowledgedUpload) {
    TempDir dir;
    std::string skip;
    const std::string database = testDatabase(dir, skip);
    if (database.empty()) GTEST_SKIP() << skip;
    // Midday in the service's zone, so "today" cannot change during the test.
    const auto noonUtc =
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) + std::chrono::hours(18);
    std::ofstream(dir.file("clock-offset"))
        << std::chrono::duration_cast<std::chrono::seconds>(noonUtc - std::chrono::system_clock::now())
               .count();
    const std::vector<std::string> flags{"--database",
                                         database,
                                         "--clock-offset-file",
                                         dir.file("clock-offset"),
                                         "--log-level",
                                         "warn",
                                         "--auth-limit-per-address",
                                         "100000",
                                         "--auth-limit-per-account",
                                         "100000"};
    auto first = std::make_unique<ServerProcess>(flags, dir.file("first.log"));
    auto second = std::make_unique<ServerProcess>(flags, dir.file("second.log"));
    ASSERT_TRUE(first->started() && second->started()) << "servers did not start; logs in " << dir.path();

    std::vector<std::unique_ptr<PlayerLoad>> players;
    {
        HttpClient c(first->baseUrl());
        for (int i = 0; i < kPlayers; ++i) {
            const std::string email = "nino" + std::to_string(i) + "@example.com";
            const std::string body =
                R"({"name":"Niño","email":")" + email + R"(","password":")" + kPassword + R"("})";
            ASSERT_EQ(
                c.request("POST", "v1/users/signup", body, {{"Content-Type", "application/json"}}).status,
                200);
            const auto login =
                c.request("POST", "v1/users/login", body, {{"Content-Type", "application/json"}});
            ASSERT_EQ(login.status, 200) << login.body;
            players.push_back(std::make_unique<PlayerLoad>());
            players.back()->auth = login.header("auth");
        }
    }

    Pool pool({first->baseUrl(), second->baseUrl()});
    std::atomic<bool> stop{false};
    std::atomic<bool> restarted{false};
    std::atomic<long> reads{0};
    std::vector<std::thread> load;
    for (auto& p : players) {
        // Each player uploads one step at a time and reads the profile now and then, as the game does.
        load.emplace_back([&pool, &stop, &restarted, &reads, player = p.get()] {
            std::vector<std::unique_ptr<HttpClient>> clients(2);
            std::vector<std::string> bases(2);
            for (std::size_t n = 0; !stop; ++n) {
                std::size_t index = 0;
                const std::string base = pool.pick(n, index);
                if (base.empty()) continue;
                if (bases[index] != base) {
                    clients[index] = std::make_unique<HttpClient>(base);
                    bases[index] = base;
                }
                const bool upload = n % 4 != 3;
                const auto r =
                    upload ? clients[index]->request(
                                 "POST", "v1/wristband", R"({"steps":1,"distance":0,"calories":0})",
                                 {{"auth", player->auth}, {"Content-Type", "application/json"}})
                           : clients[index]->request("GET", "v1/users/account", {}, {{"auth", player->auth}});
                if (r.status == 0) {
                    pool.markDown(index);
                    if (upload) ++player->unanswered;
                    continue;
                }
                ASSERT_EQ(r.status, 200) << r.body;
                if (!upload) {
                    ++reads;
                } else {
                    ++player->acknowledged;
                    if (restarted && index == 1) ++player->afterRestart;
                }
            }
        });
    }

    auto acknowledgedSoFar = [&] {
        long sum = 0;
        for (const auto& p : players) sum += p->acknowledged;
        return sum;
    };
    // Kill only once uploads flow, however slow the machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (acknowledgedSoFar() < 200 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    second->kill9();
    const long atKill = acknowledgedSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_GT(acknowledgedSoFar(), atKill) << "the surviving server stopped serving";

    second = std::make_unique<ServerProcess>(flags, dir.file("second.log"));
    ASSERT_TRUE(second->started());
    pool.replace(1, second->baseUrl());
    restarted = true;
    long back = 0;
    const auto backDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (back < 100 && std::chrono::steady_clock::now() < backDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        back = 0;
        for (const auto& p : players) back += p->afterRestart;
    }
    stop = true;
    for (auto& t : load) t.join();
    EXPECT_GE(back, 100) << "the restarted server did not take its share of the load again";
    EXPECT_GT(reads, 0);

    long unanswered = 0;
    HttpClient check(first->baseUrl());
    for (int i = 0; i < kPlayers; ++i) {
        const auto& p = *players[static_cast<std::size_t>(i)];
        const auto r = check.request("GET", "v1/wristband/today", {}, {{"auth", p.auth}});
        ASSERT_EQ(r.status, 200);
        const long stored = nlohmann::json::parse(r.body)["steps"];
        EXPECT_GE(stored, p.acknowledged) << "player " << i << ": an acknowledged upload was lost";
        EXPECT_LE(stored, p.acknowledged + p.unanswered) << "player " << i << ": an upload was stored twice";
        unanswered += p.unanswered;
    }
    // Each player has at most one request in flight on the killed server.
    EXPECT_LE(unanswered, kPlayers);
}

}  // namespace
}  // namespace paso::server::test
