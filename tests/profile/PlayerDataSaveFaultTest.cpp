#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "ProfileScene.h"
#include "platform/Json.h"

using namespace paso::game;

namespace profile_test {
namespace {

// The profile after `saves` rounds of the child's loop below; the string grows so that files of
// different rounds also differ in length.
std::string ProfileAfter(int saves) {
    PlayerDataController::PlayerData record;
    record.hairStyles.push_back({0});
    record.equipment.push_back({0});
    record.coins = 100 + saves;
    record.team = std::string(static_cast<std::size_t>(saves % 50), 't');
    for (int i = 0; i < 50; ++i) record.inventory.push_back({i, saves});
    return paso::Json::Write(record);
}

using SaveFault = ProfileScene;

// Saves asked for in a row, before the child waits for them to be on disk, as play does between pauses.
constexpr int kSavesPerRound = 3;

// Killed at any moment of a save, the process leaves a whole profile: the file always parses and is
// the last save known to be on disk or a later one, and the backup is a whole earlier save.
TEST_F(SaveFault, KilledWhileSavingLeavesAWholeProfile) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    constexpr int kKills = 25;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        paso::Files::Remove(File());
        paso::Files::Remove(File(".bak"));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(pipeFds[0]);
            PlayerDataController& profile = Start();
            for (int i = 0; i < 50; ++i) profile.AddItemToInventory(i, 0);
            if (!profile.WaitForSaves()) ::_exit(4);
            for (int saves = 1;; ++saves) {
                profile.UpdateUserCoins(1);
                profile.playerData->team = std::string(static_cast<std::size_t>(saves % 50), 't');
                for (auto& item : profile.GetInventoryList()) item.quantity = saves;
                profile.SavePlayerData();
                if (saves % kSavesPerRound != 0) continue;
                if (!profile.WaitForSaves()) ::_exit(5);
                const char done = 's';
                if (::write(pipeFds[1], &done, 1) != 1) ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        char done;
        ASSERT_EQ(::read(pipeFds[0], &done, 1), 1) << "the child never finished a round of saves";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        int rounds = 1;
        while (::read(pipeFds[0], &done, 1) == 1) ++rounds;
        const int durable = rounds * kSavesPerRound;
        ::close(pipeFds[0]);

        const std::optional<std::string> text = Read();
        ASSERT_TRUE(text) << "the profile file is gone";
        PlayerDataController::PlayerData parsed;
        ASSERT_TRUE(paso::Json::Read(*text, parsed).ok) << "a torn file of " << text->size() << " bytes";
        const int saves = parsed.coins - 100;
        ASSERT_TRUE(saves >= durable && saves <= durable + kSavesPerRound)
            << "file holds save " << saves << " after " << durable << " saves on disk";
        EXPECT_EQ(*text, ProfileAfter(saves));
        // The backup is the file a write replaced: a save of the last round or later (killed between
        // keeping the backup and replacing the file, both hold the same save).
        const std::optional<std::string> backupText = Read(".bak");
        ASSERT_TRUE(backupText) << "the backup is gone";
        PlayerDataController::PlayerData backup;
        ASSERT_TRUE(paso::Json::Read(*backupText, backup).ok) << "a torn backup";
        const int backupSaves = backup.coins - 100;
        EXPECT_TRUE(backupSaves >= durable - kSavesPerRound && backupSaves <= saves)
            << "backup of save " << backupSaves << " beside save " << saves;
        EXPECT_EQ(*backupText, ProfileAfter(backupSaves));

        // The file, its backup, and at most one staging name and one temporary left by the kill.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
        EXPECT_LE(entries, 4u) << "temporaries pile up";
    }
}

}  // namespace
}  // namespace profile_test
