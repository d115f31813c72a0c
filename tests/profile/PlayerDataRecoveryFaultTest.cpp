#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "ProfileScene.h"
#include "platform/Json.h"

namespace profile_test {
namespace {

// A player some weeks in, as the game writes it.
std::string Progress() {
    PlayerDataController::PlayerData record;
    record.email = "rayo@example.com";
    record.coins = 900;
    record.avatar.rank = 3;
    record.avatar.nickName = "Rayo";
    record.medalConditions.steps = 123456;
    record.hairStyles.push_back({0});
    record.equipment.push_back({0});
    return paso::Json::Write(record);
}

struct Damage {
    const char* name;
    std::optional<std::string> main;  // none: the main file is missing
};

using RecoveryFault = ProfileScene;

// The loader restoring a damaged profile from its backup is killed at random moments, again and
// again: afterwards the backup is always whole, the main name never disappears, and the next start
// always has the progress.
TEST_F(RecoveryFault, KilledWhileRestoringNeverLosesTheProgress) {
    const std::string good = Progress();
    std::string wrongTyped = good;
    wrongTyped.replace(wrongTyped.find("\"coins\":900"), 11, "\"coins\":\"lots\"");
    const Damage damages[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"wrong-typed field", wrongTyped},
        {"missing", std::nullopt},
    };
    const auto reset = [&](const Damage& damage) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(entry.path());
        if (damage.main) Write(*damage.main);
        Write(good, ".bak");
    };

    // The kills are spread over about one and a half loads, measured here.
    reset(damages[0]);
    testing::internal::CaptureStderr();
    const auto started = std::chrono::steady_clock::now();
    // The load is over once its restored file is on disk (the file writer's thread writes it).
    Start().WaitForSaves();
    const auto load = std::chrono::steady_clock::now() - started;
    testing::internal::GetCapturedStderr();
    const int spreadMicros =
        static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(load).count() * 3 / 2) + 50;

    // A busy machine stretches the forked loads and the sleeps unevenly, so the spread follows the
    // kills: narrower after one that came too late, wider after one that came during the load.
    int spread = spreadMicros;
    std::mt19937 random(2025);
    constexpr int kCycles = 300;
    int killedWhileLoading = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const Damage& damage = damages[cycle % 3];
        SCOPED_TRACE(std::to_string(cycle) + " " + damage.name);
        engine.reset();
        reset(damage);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(pipeFds[0]);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDERR_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            char mark = 'r';
            if (::write(pipeFds[1], &mark, 1) != 1) ::_exit(3);
            Start().WaitForSaves();
            mark = 'd';
            if (::write(pipeFds[1], &mark, 1) != 1) ::_exit(3);
            for (;;) ::pause();
        }
        ::close(pipeFds[1]);
        char mark;
        ASSERT_EQ(::read(pipeFds[0], &mark, 1), 1) << "the loader never started";
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, spread)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the loader stopped by itself, status " << status;
        if (::read(pipeFds[0], &mark, 1) != 1) {
            ++killedWhileLoading;
            spread = std::min(spread * 5 / 4 + 1, 4 * spreadMicros);
        } else {
            spread = std::max(spread * 4 / 5, 1);
        }
        ::close(pipeFds[0]);

        EXPECT_EQ(Read(".bak"), good) << "the backup is whole";
        if (damage.main) {
            const std::optional<std::string> main = Read();
            ASSERT_TRUE(main) << "the main name disappeared";
            EXPECT_TRUE(*main == *damage.main || *main == good)
                << "neither the damaged nor the restored file";
        }

        testing::internal::CaptureStderr();
        PlayerDataController& profile = Start();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(profile.GetUserCoins(), 900);
        ASSERT_EQ(profile.GetAvatarNickName(), "Rayo");
        ASSERT_EQ(profile.GetAvatarRankIndex(), 3);
        ASSERT_EQ(profile.GetMedalConditionSteps(), 123456);
        ASSERT_EQ(Read(), good) << "the next start writes the progress back";
    }
    // Kills that all came after the load would prove nothing.
    EXPECT_GT(killedWhileLoading, kCycles / 10);
    std::cout << killedWhileLoading << " of " << kCycles << " loads killed before they finished\n";
}

}  // namespace
}  // namespace profile_test
