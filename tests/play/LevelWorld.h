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

    // A flat stretch of ground, as a map: what a section is placed between when it is played alone.
    static std::shared_ptr<const TiledMap> Pad(int columns) {
        auto pad = std::make_shared<TiledMap>();
        pad->file = "pad";
        pad->columns = pad->width = columns;
        pad->rows = 18;
        std::vector<std::int32_t> ids(static_cast<std::size_t>(columns * pad->rows), 0);
        for (int row = 14; row < pad->rows; ++row) {
            for (int c = 0; c < columns; ++c)
                ids[static_cast<std::size_t>(row * columns + c)] =
                    row == 14 ? TiledMap::kGrass : TiledMap::kDirt;
        }
        pad->ground = TileGrid(columns, pad->rows, std::move(ids));
        return pad;
    }

    paso::test::TempFolder dir;
    Engine engine{Clock::Virtual(kStep)};
    Input* input = nullptr;
    PhysicsWorld* physics = nullptr;
    PlayerDataController* data = nullptr;
};

}  // namespace paso::game::test
