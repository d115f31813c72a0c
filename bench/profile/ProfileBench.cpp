#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

using namespace paso::game;

namespace {

namespace fs = std::filesystem;

// A profile after long play: 50 potions, 200 claimed coupons, 100 medals, a full map.
void FillRealisticProfile(PlayerDataController& profile) {
    profile.UpdateUserName("Valentina");
    profile.UpdateUserLastname("Rodríguez Soto");
    profile.UpdateUserEmail("valentina.rodriguez@example.org");
    profile.UpdateUserWristBandMac("C8:0F:10:A2:3B:7E");
    profile.UpdateUserAccountStatus(3);
    profile.playerData->medalConditions.steps = 5'123'456'789;
    for (int i = 0; i < 50; ++i) profile.GetInventoryList().push_back({100 + i, i % 7 + 1});
    for (int i = 0; i < 200; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "64f1c2a9e4b0d3a1c2%06d", i);
        profile.AddReward(id);
    }
    for (int i = 0; i < 100; ++i) profile.AddMedal(i);
    for (int i = 1; i < 12; ++i) {
        profile.AddItemToHairStyles(i);
        profile.AddItemToEquipment(i);
    }
    std::vector<std::int32_t> levels;
    for (int i = 0; i < 40; ++i) levels.push_back(i);
    profile.UpdateMapLevels(levels);
    profile.UpdateMapGeneratedSections({3, 1, 4, 1, 5, 9, 2, 6});
}

// A scene with the rank table and the profile over a throw-away data folder.
class ProfileSetup {
public:
    ProfileSetup() {
        std::string pattern = (fs::temp_directory_path() / "paso-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        paso::Files::SetDataFolder(folder_);
        engine_.RegisterScene("Profile", [](paso::Engine& e) {
            e.CreateObject("Ranks").AddComponent<PlayerRanks>();
            e.CreateObject("Profile").AddComponent<PlayerDataController>();
        });
        engine_.LoadSceneNow("Profile");
        profile_ = engine_.FindObjectOfType<PlayerDataController>();
        FillRealisticProfile(*profile_);
        profile_->SavePlayerData();
        profile_->WaitForSaves();
    }
    ~ProfileSetup() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        paso::Files::SetDataFolder(fs::path());
    }
    PlayerDataController& profile() { return *profile_; }

private:
    fs::path folder_;
    paso::Engine engine_;
    PlayerDataController* profile_ = nullptr;
};

// What the caller's frame pays: serialising the record and handing it to the file writer.
void BM_SavePlayerData(benchmark::State& state) {
    ProfileSetup setup;
    state.counters["bytes"] = static_cast<double>(setup.profile().Inspect().size());
    for (auto _ : state) setup.profile().SavePlayerData();
    setup.profile().WaitForSaves();
}
BENCHMARK(BM_SavePlayerData)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A save until it is on disk, as pause and quit wait for it: the call, keeping the backup (hard link
// and rename), the atomic write with file and folder sync on the writer's thread.
void BM_SavePlayerDataUntilOnDisk(benchmark::State& state) {
    ProfileSetup setup;
    for (auto _ : state) {
        setup.profile().SavePlayerData();
        setup.profile().WaitForSaves();
    }
}
BENCHMARK(BM_SavePlayerDataUntilOnDisk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The serialiser alone, to tell its share of a save from the file system's.
void BM_SerialiseProfile(benchmark::State& state) {
    ProfileSetup setup;
    for (auto _ : state) benchmark::DoNotOptimize(paso::Json::Write(*setup.profile().playerData));
}
BENCHMARK(BM_SerialiseProfile)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// What a start does with an existing file: read, parse into a fresh record, set the rank rows.
void BM_LoadLocalFiles(benchmark::State& state) {
    ProfileSetup setup;
    for (auto _ : state) setup.profile().LoadLocalFiles();
    if (setup.profile().GetRewards().size() != 200)
        state.SkipWithError("the profile did not load back whole");
}
BENCHMARK(BM_LoadLocalFiles)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
