// The day's conversion end to end: a simulated band day uploaded to the real backend on loopback,
// converted by the profile, saved and uploaded; the profile file and the backend's copy must agree.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "BandBackend.h"
#include "BandScene.h"
#include "BandTestApiBase.h"
#include "band/WristbandDataController.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "profile/PlayerData.h"

using namespace paso::game;

namespace {

TEST(ProgressSync, ConvertedDayReachesTheFileAndTheBackendAlike) {
    paso::server::test::TempDir dir;
    BandBackend backend(dir);
    const std::string auth = backend.SignUp("ana@example.org");
    SetBandTestApiBase(backend.BaseUrl());
    const std::string data = dir.file("data");
    paso::Files::SetDataFolder(data);
    paso::Files::WriteAtomic(paso::Files::DataFolder() / "HeaderData.json",
                             R"({"a":")" + auth + R"(","r":"","e":""})");

    BandSimulatorConfig band = BandScene::FastBand();
    band.today = {8000, 5.5, 300.0};
    band.yesterday = {0, 0.0, 0.0};
    BandScene scene(data, PASO_TEST_ASSETS, band);
    PlayerDataController& profile = *scene.profile;
    profile.UpdateUserEmail("ana@example.org");
    profile.UpdateUserAccountStatus(3);
    ASSERT_TRUE(scene.StepUntil([&] { return scene.env->API().has_value(); }))
        << "the environment was not read";

    auto& reader = scene.engine->CreateObject("Wristband").AddComponent<WristbandDataController>();
    ASSERT_TRUE(scene.StepUntil([&] { return reader.GetStatus() == "Done"; })) << reader.GetStatus();
    // The stored day is converted when it is applied, before any progress screen shows it.
    // Rank "E", 8000 steps: 300 experience; the sleep part depends on the band's night.
    EXPECT_GE(profile.GetUserTotalExp(), 300);
    profile.CalculateAvatarValues();
    EXPECT_GE(profile.GetUserTotalExp(), 300);
    EXPECT_LT(profile.GetUserTotalExp(), 600) << "showing the day converts it no second time";

    const std::optional<std::string> file =
        paso::Files::ReadAll(paso::Files::DataFolder() / "PlayerData.json");
    ASSERT_TRUE(file);
    std::string copy;
    const bool agree = scene.StepUntil([&] {
        copy = backend.Call("GET", "v1/users/account").body;
        return copy == *file;
    });
    EXPECT_TRUE(agree) << "file: " << *file << "\nbackend: " << copy;
}

}  // namespace
