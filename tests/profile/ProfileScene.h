#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

namespace profile_test {

using namespace paso::game;

// "PlayerData.json" of a first start, typed from the creation values rather than produced by the
// serialiser under test.
inline const std::string kFreshProfile =
    R"({"name":"","lastname":"","gender":"","age":0,"email":"","wristBandMac":"","currentLevel":0,)"
    R"("totalExp":0,"team":"","coins":100,"gems":0,"accountStatus":0,)"
    R"("avatar":{"nickName":"Avatar","rank":1,"gender":0,"hairStyle":0,"currentEnergy":4.0,"skinTone":0,)"
    R"("skin":0,"itemSlot":0},)"
    R"("medalConditions":{"steps":0,"sleepRating":0.0,"avatarRank":"","levelsPlayed":0,"beatedEnemies":0,)"
    R"("beatedRodiri":0,"beatedZorariz":0,"beatedVivired":0,"collectedMedals":0},)"
    R"("hairStyles":[{"itemID":0}],"equipment":[{"itemID":0}],"inventory":[],)"
    R"("map":{"levels":[],"currentLevelSections":[],"currentMapIndex":0,"currentLevel":0,"playerCurrentPos":0,)"
    R"("currentVillain":0,"nextVillain":1,"difficulty":0},)"
    R"("rewards":[],"medals":[],"config":{"notifications":true,"musicVolume":1.0,"soundVolume":1.0}})";

// A scene holding the rank table and the profile, over a private data folder of its own.
class ProfileScene : public ::testing::Test {
protected:
    void SetUp() override { paso::Files::SetDataFolder(dir.Path()); }
    void TearDown() override {
        engine.reset();
        paso::Files::SetDataFolder(std::filesystem::path());
    }

    // Builds the scene (again), which loads or creates the profile from the folder's files.
    PlayerDataController& Start() {
        engine = std::make_unique<paso::Engine>();
        engine->RegisterScene("Profile", [](paso::Engine& e) {
            e.CreateObject("Ranks").AddComponent<PlayerRanks>();
            e.CreateObject("Profile").AddComponent<PlayerDataController>();
        });
        engine->LoadSceneNow("Profile");
        return *engine->FindObjectOfType<PlayerDataController>();
    }
    PlayerRanks& Ranks() const { return *engine->FindObjectOfType<PlayerRanks>(); }

    std::filesystem::path File(const std::string& suffix = "") const {
        return dir.Path() / ("PlayerData.json" + suffix);
    }
    std::optional<std::string> Read(const std::string& suffix = "") const {
        return paso::Files::ReadAll(File(suffix));
    }
    void Write(const std::string& text, const std::string& suffix = "") const {
        ASSERT_TRUE(paso::Files::WriteAtomic(File(suffix), text));
    }

    paso::test::TempFolder dir;
    std::unique_ptr<paso::Engine> engine;
};

}  // namespace profile_test
