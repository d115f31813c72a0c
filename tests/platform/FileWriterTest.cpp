#include "platform/FileWriter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Log.h"

namespace paso {
namespace {

namespace fs = std::filesystem;

std::size_t Entries(const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
    return n;
}

// A read right after a queued write sees it, and each write keeps the file it replaced as the backup.
TEST(FileWriter, ReadsSeeQueuedWritesAndTheBackupIsTheReplacedFile) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "profile.json";
    const fs::path backup = dir.Path() / "profile.json.bak";
    for (int i = 0; i < 20; ++i) {
        FileWriter::Request request{file, "save " + std::to_string(i), FileMode::Normal, backup, ""};
        request.afterOwnWrite = true;
        FileWriter::Write(std::move(request));
        EXPECT_EQ(Files::ReadAll(file), "save " + std::to_string(i));
        if (i > 0) {
            EXPECT_EQ(Files::ReadAll(backup), "save " + std::to_string(i - 1));
        } else {
            EXPECT_FALSE(Files::Exists(backup)) << "there was no file to keep";
        }
    }
    EXPECT_EQ(Entries(dir.Path()), 2u) << "no staging name or temporary is left behind";
}

// A file the caller has not vouched for becomes the backup only once the caller's own write put it
// there: a damaged file must not take a good backup's place.
TEST(FileWriter, OnlyAFileKnownGoodBecomesTheBackup) {
    for (const bool knownGood : {false, true}) {
        test::TempFolder dir;
        const fs::path file = dir.Path() / "profile.json";
        const fs::path backup = dir.Path() / "profile.json.bak";
        ASSERT_TRUE(Files::WriteAtomic(file, "found at start"));
        ASSERT_TRUE(Files::WriteAtomic(backup, "good backup"));
        FileWriter::Request first{file, "first save", FileMode::Normal, backup, ""};
        first.fileKnownGood = knownGood;
        FileWriter::Write(std::move(first));
        EXPECT_EQ(Files::ReadAll(backup), knownGood ? "found at start" : "good backup") << knownGood;
        FileWriter::Request second{file, "second save", FileMode::Normal, backup, ""};
        second.afterOwnWrite = true;
        FileWriter::Write(std::move(second));
        EXPECT_EQ(Files::ReadAll(backup), "first save") << "the caller's own file is good";
        ASSERT_TRUE(Files::WriteAtomic(file, "put there by someone else"));
        FileWriter::Write({file, "third save", FileMode::Normal, backup, ""});
        EXPECT_EQ(Files::ReadAll(backup), "first save") << "a file the caller has not looked at since";
    }
}

// A write that failed leaves the file that was there: the next write does not take it for its own.
TEST(FileWriter, AFailedWriteLeavesNoFileOfItsOwnToBackUp) {
    test::TempFolder dir;
    const fs::path folder = dir.Path() / "gone";
    const fs::path file = folder / "profile.json";
    const fs::path backup = dir.Path() / "profile.json.bak";
    testing::internal::CaptureStderr();
    FileWriter::Write({file, "lost", FileMode::Normal, backup, ""});
    EXPECT_FALSE(FileWriter::Wait(file));
    testing::internal::GetCapturedStderr();
    fs::create_directory(folder);
    ASSERT_TRUE(Files::WriteAtomic(file, "damaged"));
    FileWriter::Request next{file, "saved", FileMode::Normal, backup, ""};
    next.afterOwnWrite = true;
    FileWriter::Write(std::move(next));
    EXPECT_TRUE(FileWriter::Wait(file));
    EXPECT_FALSE(Files::Exists(backup)) << "the damaged file is not the writer's own";
}

// Writes asked for faster than the disk takes them: the last content wins, the backup is a whole
// earlier one, writes of different files keep their order, and tickets tell when each is over.
TEST(FileWriter, RapidWritesEndWithTheLastContent) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "profile.json";
    const fs::path backup = dir.Path() / "profile.json.bak";
    const fs::path other = dir.Path() / "settings.json";
    auto content = [](int i) { return std::string(20'000 + i, static_cast<char>('a' + i % 26)); };
    FileWriter::Write({file, "first", FileMode::Normal, {}, ""});
    ASSERT_TRUE(FileWriter::Wait(file));
    std::vector<std::uint64_t> tickets;
    for (int i = 0; i < 200; ++i) {
        FileWriter::Request request{file, content(i), FileMode::Normal, backup, ""};
        request.afterOwnWrite = true;
        tickets.push_back(FileWriter::Write(std::move(request)));
    }
    const std::uint64_t last = FileWriter::Write({other, "volume", FileMode::Normal, {}, ""});
    EXPECT_TRUE(FileWriter::Wait(other));
    EXPECT_TRUE(FileWriter::Done(other, last));
    for (std::uint64_t t : tickets) EXPECT_TRUE(FileWriter::Done(file, t)) << "written before the later file";
    EXPECT_EQ(Files::ReadAll(file), content(199));
    const std::optional<std::string> kept = Files::ReadAll(backup);
    ASSERT_TRUE(kept);
    if (*kept == "first") return;  // all 200 merged into one write
    const int i = static_cast<int>(kept->size()) - 20'000;
    ASSERT_TRUE(i >= 0 && i < 199) << kept->size();
    EXPECT_EQ(*kept, content(i));
}

// A failed write is logged with the caller's text and reported to whoever waits; the next write of
// the file, once it can succeed, clears the report.
TEST(FileWriter, FailedWritesAreReportedToTheWaiter) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "missing" / "profile.json";
    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    const std::uint64_t ticket = FileWriter::Write({file, "x", FileMode::Normal, {}, "the save failed"});
    EXPECT_FALSE(FileWriter::Wait(file));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(FileWriter::Done(file, ticket));
    EXPECT_TRUE(Log::ContainsSince(mark, "the save failed"));

    fs::create_directory(dir.Path() / "missing");
    FileWriter::Write({file, "y", FileMode::Normal, {}, "the save failed"});
    EXPECT_TRUE(FileWriter::Wait(file));
    EXPECT_EQ(Files::ReadAll(file), "y");
}

// A file removed right after a write was queued stays removed: the write cannot bring it back.
TEST(FileWriter, RemoveComesAfterQueuedWrites) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "profile.json";
    for (int i = 0; i < 10; ++i) {
        FileWriter::Write({file, std::string(50'000, 'p'), FileMode::Normal, {}, ""});
        EXPECT_TRUE(Files::Remove(file));
        FileWriter::WaitAll();
        EXPECT_FALSE(fs::exists(file)) << i;
    }
}

// A child forked while the writer thread runs has no such thread: its writes still happen.
TEST(FileWriter, AForkedChildWritesWithAWriterOfItsOwn) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer cannot start a thread in the child of a threaded process";
#endif
    test::TempFolder dir;
    const fs::path file = dir.Path() / "child.json";
    FileWriter::Write({dir.Path() / "parent.json", "parent", FileMode::Normal, {}, ""});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // a child waiting for a writer that is not there ends instead of hanging
        FileWriter::Write({file, "child", FileMode::Normal, {}, ""});
        ::_exit(FileWriter::Wait(file) && Files::ReadAll(file) == "child" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(Files::ReadAll(dir.Path() / "parent.json"), "parent");
}

}  // namespace
}  // namespace paso
