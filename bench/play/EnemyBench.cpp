// A hard section's frame with 30 enemies: one frame of logic + physics (one 0.02 s step) of 80 units
// of ground with two gaps, two walls and a ledge over each gap, ten zombies, ten bugs and ten koopas
// (every second one shooting), the avatar and the kill zone. Two cases:
//   AllAwake: walk and aim ranges of 60, so every enemy walks and every shooter aims and fires at the
//     avatar, held at the section's left end (the worst case);
//   AsAuthored: the kinds' own ranges, the avatar held in the middle of the section, so the enemies
//     near it walk and shoot and the others stand and look.
// The scene is built again every 600 frames (12 s), so the shots and contacts keep coming.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Input.h"
#include "play/DeadCollider.h"
#include "play/Player.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/EnemyBuilder.h"
#include "scenes/LevelScreen.h"

namespace {

using paso::game::AvatarBuilder;
using paso::game::EnemyBuilder;
using paso::game::EnemyType;
using paso::game::LevelScreen;

constexpr float kStep = 0.02f;
constexpr float G = LevelScreen::kGroundTop;
constexpr int kRebuildEvery = 600;

struct Section {
    paso::Engine engine{paso::Clock::Virtual(kStep)};

    Section(bool allAwake, float avatarX) {
        paso::Files::SetDataFolder(std::filesystem::temp_directory_path() / "paso-enemy-bench");
        engine.AddSystem(std::make_unique<paso::Input>());
        engine.AddSystem(std::make_unique<paso::PhysicsWorld>());
        AvatarBuilder::LevelLayers(engine);
        paso::GameObject& profile = engine.CreateObject("Profile");
        profile.AddComponent<paso::game::PlayerRanks>();
        // The top rank's energy: the avatar takes every touch and shot of the run and keeps going.
        auto& data = profile.AddComponent<paso::game::PlayerDataController>();
        data.UpdateAvatarRankIndex(6);
        data.UpdateAvatarCurrentEnergy(100.0f);
        engine.BeginBatch();
        // Ground with gaps at 26..30 and 52..56, a ledge over each gap, walls at 20 and 46.
        for (const auto& [left, right] : {std::pair{-4.0f, 26.0f}, {30.0f, 52.0f}, {56.0f, 82.0f}})
            LevelScreen::AddBlock(engine, "Ground", left, right, G - 8.0f, G, false);
        for (float x : {25.0f, 51.0f})
            LevelScreen::AddBlock(engine, "Ledge", x, x + 6.0f, G + 3.0f, G + 3.6f, false);
        for (float x : {20.0f, 46.0f}) LevelScreen::AddBlock(engine, "Wall", x, x + 1.0f, G, G + 2.0f, true);
        paso::GameObject& zone = engine.CreateObject("DeadCollider");
        zone.transform().SetPosition({30.0f, G - 10.0f, 0});
        auto& box = zone.AddComponent<paso::BoxCollider2D>();
        box.SetIsTrigger(true);
        box.SetSize({80.0f, 2.0f});
        zone.AddComponent<paso::game::DeadCollider>();
        for (int i = 0; i < 30; ++i) {
            const auto kind = static_cast<EnemyType>(i % 3);
            EnemyBuilder::Tuning tuning = EnemyBuilder::Defaults(kind, i % 2 == 0);
            if (allAwake) tuning.walkRange = tuning.aimDistance = tuning.visionDistance = 60.0f;
            // Evenly along the section; over a gap, on its ledge.
            const float x = 2.0f + 2.6f * static_cast<float>(i);
            const bool overGap = (x > 25.0f && x < 31.0f) || (x > 51.0f && x < 57.0f);
            const float ground = overGap ? G + 3.6f : G;
            EnemyBuilder::Create(engine, kind, {x, ground + EnemyBuilder::HalfHeight(kind), 0}, tuning);
        }
        paso::game::Player& player = AvatarBuilder::Create(engine, {avatarX, G + 0.9f, 0});
        player.SetMoveEnabled(false);
        engine.EndBatch();
        engine.Step();
    }
    ~Section() { paso::Files::SetDataFolder(std::filesystem::path()); }
};

void RunSection(benchmark::State& state, bool allAwake, float avatarX) {
    std::unique_ptr<Section> section;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % kRebuildEvery == 0) {
            state.PauseTiming();
            section.reset();
            section = std::make_unique<Section>(allAwake, avatarX);
            state.ResumeTiming();
        }
        section->engine.Step();
    }
}

void BM_HardSectionAllAwake(benchmark::State& state) { RunSection(state, true, -2.0f); }
void BM_HardSectionAsAuthored(benchmark::State& state) { RunSection(state, false, 40.0f); }

}  // namespace

BENCHMARK(BM_HardSectionAllAwake)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK(BM_HardSectionAsAuthored)->Unit(benchmark::kMicrosecond)->Iterations(6000);

BENCHMARK_MAIN();
