/*
 * Opens the world map on a prepared save and gives tests a handle on it. The constructor writes
 * the given progress as a player file in a temporary folder, then loads the scene from it; tests
 * act through the accessors and Tap, let time pass with Seconds, and read the file back with
 * Saved. The data folder and the settings store are shared by the whole process, so only one of
 * these may be alive at a time.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PointerHandlers.h"
#include "play/Player.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "scenes/GameScenes.h"
#include "worldmap/CapsuleLevel.h"
#include "worldmap/LevelEditor.h"
#include "worldmap/MapLevel.h"
#include "worldmap/MapPathing.h"
#include "worldmap/PopUpGlobe.h"

namespace paso::game::test {

// The world map as the game builds it, headless at 60 frames a second, opened on a profile file
// written first with the given map progress and energy.
struct MapScene {
    struct Progress {
        std::vector<std::int32_t> levels;
        int currentMapIndex = 0;
        int currentLevel = 0;
        int playerCurrentPos = 0;
        int difficulty = 0;
        float energy = 4.0f;
    };

    explicit MapScene(const Progress& progress) {
        Files::SetDataFolder(dir.Path());
        SettingsStore::Reset();
        PlayerDataController::PlayerData data;
        data.map.levels = progress.levels;
        data.map.currentMapIndex = progress.currentMapIndex;
        data.map.currentLevel = progress.currentLevel;
        data.map.playerCurrentPos = progress.playerCurrentPos;
        data.map.difficulty = progress.difficulty;
        data.avatar.currentEnergy = progress.energy;
        // The file must be written before the scene loads, or the map would not open on the given
        // progress.
        Files::WriteAtomic(dir.Path() / PlayerDataController::kFileName, Json::Write(data));
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        RegisterGameScenes(engine);
        engine.LoadSceneNow("RoadmapScreen");
        engine.RunFrames(3);
    }
    // This body runs while the engine still exists; the members are destroyed after it.
    ~MapScene() {
        SettingsStore::Reset();
        Files::SetDataFolder({});
    }

    // Adding a half rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20, where plain
    // truncation would run 19.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    // These accessors dereference the search result unchecked, so call them only while the map
    // scene is loaded.
    LevelEditor& Editor() const { return *engine.FindObjectOfType<LevelEditor>(); }
    MapPathing& Path() const { return *engine.FindObjectOfType<MapPathing>(); }
    Player& Avatar() const { return *engine.FindObjectOfType<Player>(); }
    PopUpGlobe& Globe() const { return *engine.FindObjectOfType<PopUpGlobe>(true); }
    // The maps placed, left to right.
    std::vector<MapLevel*> Maps() const {
        std::vector<MapLevel*> out;
        // Empty slots are skipped, so an index into the result counts placed maps, not slots: with
        // slots empty, A, B, index 0 is A.
        for (const Ref<GameObject>& map : Editor().levelsInScene) {
            if (map) out.push_back(map->GetComponent<MapLevel>());
        }
        return out;
    }
    CapsuleLevel& Capsule(std::size_t map, std::size_t index) const {
        // Both indexes start at 0, and a map index past the end throws instead of reading stray
        // memory.
        return *Maps().at(map)->GetCapsules().at(index);
    }
    // Where the avatar's feet are.
    Vector3 Feet() const { return Avatar().transform().position() + Path().feetPos; }

    // A tap on a world object reaches every click handler on it, as the event system sends it.
    static void Tap(GameObject& object) {
        // Handlers are called directly without a hit test, so the tap arrives even if something
        // covers the object.
        const PointerEventData event;
        for (const auto& c : object.components()) {
            if (auto* handler = dynamic_cast<PointerClickHandler*>(c.get())) handler->OnPointerClick(event);
        }
    }

    PlayerDataController::PlayerData Saved() const {
        // Reads the file on disk, not the live data, so it shows what was really saved; with no
        // file it returns the defaults.
        PlayerDataController::PlayerData saved;
        if (const auto text = Files::ReadAll(dir.Path() / PlayerDataController::kFileName))
            Json::Read(*text, saved);
        return saved;
    }

    // Declared before the engine and so destroyed after it: the folder object outlives everything
    // that may still write there.
    paso::test::TempFolder dir;
    // Seconds relies on this same 60 frames a second, so change both together.
    Engine engine{Clock::Virtual(1.0 / 60.0)};
};

}  // namespace paso::game::test
