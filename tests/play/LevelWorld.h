#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Input.h"
#include "play/TiledMap.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "scenes/AvatarBuilder.h"

namespace paso::game::test {

// A headless engine for level sections: one physics step per frame of 0.02 s, input, physics with the
// level's layers and a profile in a private folder with plenty of energy. Cases add the level.
struct LevelWorld {
    static constexpr float kStep = 0.02f;

    explicit LevelWorld(float energy = 4.0f) {
        Files::SetDataFolder(dir.Path());
        input = &engine.AddSystem(std::make_unique<Input>());
        physics = &engine.AddSystem(std::make_unique<PhysicsWorld>());
        AvatarBuilder::LevelLayers(engine);
        GameObject& profile = engine.CreateObject("Profile");
        profile.AddComponent<PlayerRanks>();
        data = &profile.AddComponent<PlayerDataController>();
        data->UpdateAvatarCurrentEnergy(energy);
    }
    ~LevelWorld() { Files::SetDataFolder(std::filesystem::path()); }

    paso::test::TempFolder dir;
    Engine engine{Clock::Virtual(kStep)};
    Input* input = nullptr;
    PhysicsWorld* physics = nullptr;
    PlayerDataController* data = nullptr;
};

}  // namespace paso::game::test
