// An acknowledged write survives the server being killed at any moment.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerFixture.h"

namespace paso::server::test {
namespace {

class KillNine : public ServerFixture {};

TEST_F(KillNine, EveryAcknowledgedUploadIsThereAfterARestart) {
    // Midday in the service's zone, so "today" cannot change during the test.
    const auto noonUtc =
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) + std::chrono::hours(18);
    setClockOffset(
        std::chrono::duration_cast<std::chrono::seconds>(noonUtc - std::chrono::system_clock::now()).count());
    call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
    const Tokens t = login("ana@example.com");

    constexpr int kWriters = 4;
    long acknowledged = 0;
    for (const int killAfterMs : {150, 400, 90}) {
        std::atomic<long> acked{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        const std::string base = server_->baseUrl();
        for (int i = 0; i < kWriters; ++i) {
            writers.emplace_back([&, base] {
                HttpClient c(base);
                while (!stop) {
                    if (c.request("POST", "v1/wristband", R"({"steps":1,"distance":0,"calories":0})",
                                  {{"auth", t.auth}})
                            .status == 200) {
                        ++acked;
                    }
                }
            });
        }
        // Kill only once uploads flow, however slow the machine: some acknowledged, more in flight.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acked < 20 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        server_->kill9();
        stop = true;
        for (auto& w : writers) w.join();
        acknowledged += acked;
        ASSERT_GT(acked, 0) << "no upload was acknowledged before the kill";

        start({});
        const auto r = call("GET", "v1/wristband/today", {}, {{"auth", t.auth}});
        ASSERT_EQ(r.status, 200) << "the session itself was acknowledged and must survive";
        const long steps = nlohmann::json::parse(r.body)["steps"];
        EXPECT_GE(steps, acknowledged) << "an acknowledged upload was lost";
        // Uploads in flight at the kill may have committed without their reply: at most one per writer.
        EXPECT_LE(steps, acknowledged + kWriters);
        acknowledged = steps;
    }
}

}  // namespace
}  // namespace paso::server::test
