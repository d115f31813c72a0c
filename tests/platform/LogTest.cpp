#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace paso {
namespace {

TEST(Log, LinesSinceAMarkKeepLevelAndText) {
    Log::Info("before the mark");
    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    Log::Info("PLAYER DATA ERASED");
    Log::Error("item not found {}");  // braces are text, not a format string
    const std::string printed = testing::internal::GetCapturedStderr();

    const std::vector<LogLine> lines = Log::Since(mark);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "PLAYER DATA ERASED");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(lines[1].text, "item not found {}");
    EXPECT_EQ(printed, "[info] PLAYER DATA ERASED\n[error] item not found {}\n");

    EXPECT_TRUE(Log::ContainsSince(mark, "DATA ERASED"));
    EXPECT_FALSE(Log::ContainsSince(mark, "before the mark"));
    EXPECT_FALSE(Log::ContainsSince(Log::Mark(), "PLAYER"));
}

// The ring is bounded: a mark older than the ring reads what is left, not stale indices.
TEST(Log, RingDropsTheOldestLines) {
    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    for (std::size_t i = 0; i < Log::kRingCapacity + 5; ++i) Log::Info("line " + std::to_string(i));
    testing::internal::GetCapturedStderr();

    const std::vector<LogLine> lines = Log::Since(mark);
    ASSERT_EQ(lines.size(), Log::kRingCapacity);
    EXPECT_EQ(lines.front().text, "line 5");
    EXPECT_EQ(lines.back().text, "line " + std::to_string(Log::kRingCapacity + 4));
    EXPECT_FALSE(Log::ContainsSince(mark, "line 4\n"));
    EXPECT_EQ(Log::Mark(), mark + Log::kRingCapacity + 5);
}

// The band plug-in's thread logs while the main thread reads; no line may be lost or torn.
TEST(Log, ManyThreadsLogWithoutLosingLines) {
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (int i = 0; i < 100; ++i) Log::ContainsSince(mark, "thread 0 line 499");
    for (std::thread& thread : threads) thread.join();
    testing::internal::GetCapturedStderr();

    const std::vector<LogLine> lines = Log::Since(mark);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);  // each thread's lines stay in its own order
    for (const LogLine& line : lines) {
        int t = 0, i = 0;
        ASSERT_EQ(std::sscanf(line.text.c_str(), "thread %d line %d", &t, &i), 2) << line.text;
        EXPECT_EQ(i, next[t]++);
    }
}

}  // namespace
}  // namespace paso
