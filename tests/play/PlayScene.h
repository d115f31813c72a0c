#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Input.h"
#include "play/Player.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/LevelScreen.h"

namespace paso::game::test {

// A headless level: one physics step per frame of 0.02 s, input, physics with the level's layers, a
// profile in a private folder (rank "E": four slots) and the authored avatar standing on a long floor.
// Cases add walls, props and windows, then call Begin() to run the first frame.
struct PlayScene {
    static constexpr float kStep = 0.02f;

    explicit PlayScene(float energy = 3.5f,
                       paso::Vector3 avatarAt = {0.0f, LevelScreen::kGroundTop + 0.9f, 0.0f}) {
        paso::Files::SetDataFolder(dir.Path());
        input = &engine.AddSystem(std::make_unique<paso::Input>());
        physics = &engine.AddSystem(std::make_unique<paso::PhysicsWorld>());
        AvatarBuilder::LevelLayers(engine);
        paso::GameObject& profile = engine.CreateObject("Profile");
        profile.AddComponent<PlayerRanks>();
        data = &profile.AddComponent<PlayerDataController>();
        data->UpdateAvatarCurrentEnergy(energy);
        LevelScreen::AddBlock(engine, "Floor", -20.0f, 200.0f, -12.0f, LevelScreen::kGroundTop, false);
        player = &AvatarBuilder::Create(engine, avatarAt);
    }
    ~PlayScene() { paso::Files::SetDataFolder(std::filesystem::path()); }

    void Begin() { engine.Step(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
    // Runs until the avatar stands on something (it is built a little above the floor).
    void Land() {
        for (int i = 0; i < 200 && !player->isGrounded; ++i) engine.Step();
    }
    paso::Rigidbody2D& Body() const { return *player->rbd2D; }

    // The profile as written in its file.
    PlayerDataController::PlayerData Saved() const {
        PlayerDataController::PlayerData saved;
        const auto text = paso::Files::ReadAll(dir.Path() / PlayerDataController::kFileName);
        if (text) paso::Json::Read(*text, saved);
        return saved;
    }

    paso::test::TempFolder dir;
    paso::Engine engine{paso::Clock::Virtual(kStep)};
    paso::Input* input = nullptr;
    paso::PhysicsWorld* physics = nullptr;
    PlayerDataController* data = nullptr;
    Player* player = nullptr;
};

}  // namespace paso::game::test
