#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "TempFolder.h"
#include "platform/Files.h"

namespace paso {
namespace {

namespace fs = std::filesystem;

// Two contents of different sizes and bytes, so a torn, truncated or mixed file matches neither.
const std::string kFirst(1 << 20, 'a');
const std::string kSecond((3 << 19) + 11, 'b');

// Runs in the forked child: rewrites the file forever, alternating contents, and reports each
// finished write on the pipe so the parent knows the child got going.
[[noreturn]] void WriteForever(const fs::path& file, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    for (bool second = true;; second = !second) {
        if (!Files::WriteAtomic(file, second ? kSecond : kFirst)) ::_exit(2);
        const char done = 'w';
        if (::write(reportFd, &done, 1) != 1) ::_exit(3);
    }
}

// A writer killed at any moment must leave either the old or the new content, never a half file,
// and must not leave temporaries piling up beside it.
TEST(AtomicWriteFault, KilledWriterLeavesOneWholeContent) {
    test::TempFolder dir;
    const fs::path file = dir.Path() / "PlayerData.json";
    ASSERT_TRUE(Files::WriteAtomic(file, kFirst));

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    int sawFirst = 0;
    int sawSecond = 0;
    constexpr int kKills = 30;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteForever(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char done;
        ASSERT_EQ(::read(pipeFds[0], &done, 1), 1) << "the writer never finished a first write";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        const std::optional<std::string> content = Files::ReadAll(file);
        ASSERT_TRUE(content) << "kill " << kill << ": the file is gone";
        if (*content == kFirst) {
            ++sawFirst;
        } else if (*content == kSecond) {
            ++sawSecond;
        } else {
            FAIL() << "kill " << kill << ": a half-written file of " << content->size() << " bytes";
        }
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++entries;
        EXPECT_LE(entries, 2u) << "kill " << kill << ": temporaries pile up";
    }
    std::cout << "file held the first content " << sawFirst << " times, the second " << sawSecond
              << " times\n";
}

}  // namespace
}  // namespace paso
