// Concurrent writes share a commit on SQLite; a failing one must not take the others down with it.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "TempDir.h"
#include "storage/Storage.h"

namespace paso::server {
namespace {

TEST(SqliteBatch, OneFailingWriteLeavesTheOthersInItsCommit) {
    test::TempDir dir;
    auto storage = openStorage(dir.file("s.db"), 2);
    ASSERT_TRUE(storage);
    ASSERT_TRUE(storage->createUser(NewUser{"Ana", "a@x.com", "a@x.com", "hash", 0, "{}"}).value_or(false));
    const auto user = storage->findUserByEmailKey("a@x.com");
    ASSERT_TRUE(user && *user);
    const auto session = [](int i, const std::string& id) {
        return SessionTokens{id, "c", "a" + std::to_string(i), 10, "r" + std::to_string(i), 10};
    };
    ASSERT_TRUE(storage->createSession((*user)->id, session(0, "taken"), 0));

    // Writers start together so they land in the same batches; every third reuses a session id.
    constexpr int kWriters = 30;
    std::atomic<int> stored{0}, refused{0};
    std::latch go(kWriters);
    std::vector<std::thread> writers;
    for (int i = 1; i <= kWriters; ++i) {
        writers.emplace_back([&, i] {
            go.arrive_and_wait();
            const bool clash = i % 3 == 0;
            const auto r =
                storage->createSession((*user)->id, session(i, clash ? "taken" : "s" + std::to_string(i)), 0);
            (r ? stored : refused)++;
            EXPECT_EQ(r.has_value(), !clash) << "writer " << i;
        });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(stored, kWriters - kWriters / 3);
    EXPECT_EQ(refused, kWriters / 3);
    for (int i = 1; i <= kWriters; ++i) {
        const auto found = storage->findAuth("a" + std::to_string(i));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->has_value(), i % 3 != 0) << "writer " << i;
    }
}

}  // namespace
}  // namespace paso::server
