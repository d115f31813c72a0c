/*
 * Gives the item tests a private world to run in: a headless engine, a throwaway data folder and a
 * player profile on disk. A test fills an Owned, WriteProfile turns it into the profile file, and
 * the scene the test then builds reads that file. After acting on the scene, a test can look at
 * the live profile through Profile() or at the disk through Saved(). The profile has to be written
 * before the scene that reads it is created.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "items/HairConfig.h"
#include "items/PotionsConfig.h"
#include "items/SkinConfig.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Renderer.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"

namespace items_test {

using namespace paso::game;

// A profile written to the data folder before the scene starts, as a returning player has it.
struct Owned {
    int coins = 100;
    int gems = 0;
    int gender = 0;
    std::vector<int> hair{0};
    std::vector<int> skins{0};
    std::vector<std::pair<int, int>> potions;  // id, quantity
    // The avatar.
    float energy = 4.0f;
    int rank = 1;
    std::string nickName = "Avatar";
    int hairStyle = 0;
    int skin = 0;
    int skinTone = 0;
};

// A headless engine with the input service and a renderer that draws only for screenshots, as the
// game runs headless.
struct World {
    World() {
        input = &engine.AddSystem(std::make_unique<paso::Input>());
        paso::Renderer::Options options{true, 1280, 720};
        options.drawUnseenFrames = false;
        renderer = &engine.AddSystem(std::make_unique<paso::Renderer>(engine, options));
    }
    // The engine owns both systems; the two pointers below only borrow them and die with it.
    paso::Engine engine;
    paso::Input* input = nullptr;
    paso::Renderer* renderer = nullptr;
};

// The world over a private data folder.
class ItemsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        paso::Files::SetDataFolder(folder.Path());
        paso::SettingsStore::Reset();
    }
    void TearDown() override {
        // The engine goes first, while the data folder is still the private one, so nothing it
        // does on the way out can land elsewhere.
        world.reset();
        paso::SettingsStore::Reset();
        paso::Files::SetDataFolder({});
    }

    void WriteProfile(const Owned& o) {
        PlayerDataController::PlayerData p;
        p.coins = o.coins;
        p.gems = o.gems;
        p.avatar.gender = o.gender;
        p.avatar.currentEnergy = o.energy;
        p.avatar.rank = o.rank;
        p.avatar.nickName = o.nickName;
        p.avatar.hairStyle = o.hairStyle;
        p.avatar.skin = o.skin;
        p.avatar.skinTone = o.skinTone;
        for (int id : o.hair) p.hairStyles.push_back({id});
        for (int id : o.skins) p.equipment.push_back({id});
        for (auto [id, q] : o.potions) p.inventory.push_back({id, q});
        // A failed ASSERT here leaves only this helper; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(
            paso::Files::WriteAtomic(folder.Path() / PlayerDataController::kFileName, paso::Json::Write(p)));
    }

    // The profile file as it is now.
    PlayerDataController::PlayerData Saved() const {
        PlayerDataController::PlayerData p;
        const auto text = paso::Files::ReadAll(folder.Path() / PlayerDataController::kFileName);
        EXPECT_TRUE(text && paso::Json::Read(*text, p).ok);
        return p;
    }

    paso::Engine& engine() { return world->engine; }
    PlayerDataController& Profile() { return *engine().FindObjectOfType<PlayerDataController>(true); }

    paso::test::TempFolder folder;
    // Tests that loop over cases assign a new World here; pointers and references into the old one
    // are dead afterwards.
    std::unique_ptr<World> world = std::make_unique<World>();
};

// Each call makes fresh records, so a boy and a girl list built from the same ids share no owned
// flags.
template <class Config>
std::vector<std::shared_ptr<Config>> Records(const std::vector<int>& ids) {
    std::vector<std::shared_ptr<Config>> out;
    for (int id : ids) {
        auto r = std::make_shared<Config>();
        r->ID = id;
        r->currency = "Coins";
        r->price = 10;
        r->icon = paso::Sprite{"art/items/hair_boy_0.svg"};
        r->shopIcon = r->icon;
        out.push_back(std::move(r));
    }
    return out;
}

// Keeps order and repeats, so comparing the result also checks the sequence: records 2 and 2 give
// {2, 2}.
template <class List>
std::vector<int> Ids(const List& list) {
    std::vector<int> ids;
    for (const auto& r : list) ids.push_back(r->GetID());
    return ids;
}

}  // namespace items_test
