/*
 * Lays out the world map as a row of screen-wide maps and moves on when one is finished. Start
 * reads the progress from the profile, places the current map and the next, and CheckForPlayerPos
 * compares the avatar's position with the level. For a finished map, Advance saves the new state
 * and adds a third map before MoveCamera scrolls; MoveAvatar then drops the old map and shifts the
 * row back. levelsInScene runs from left to right, and MoveAvatar relies on the finished map being
 * at its front.
 */
#include "worldmap/LevelEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Wait.h"
#include "worldmap/MapButton.h"
#include "worldmap/MapLevel.h"
#include "worldmap/MapPathing.h"

namespace paso::game {

void LevelEditor::Start() {
    mainCamera = Camera::Main(engine());
    // The orthographic size is half the view's height: size 5 with aspect 2 gives a width of 20,
    // which is also the spacing of the maps.
    if (mainCamera) cameraWidth = 2.0f * mainCamera->aspect() * mainCamera->orthographicSize;
    if (!playerDataController) playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    if (!mapPathing) mapPathing = engine().FindObjectOfType<MapPathing>();
    if (!player) player = engine().FindObjectOfType<Player>();
    PlayerDataController* profile = playerDataController.Get();
    if (!profile || mapLevels.empty()) {
        Log::Error("world map: no profile or no map layouts");
        return;
    }
    const std::vector<std::int32_t>& levels = profile->GetMapLevels();
    tempLevels.assign(levels.begin(), levels.end());
    OrderMaps();

    currentDifficulty = profile->GetMapDifficulty();
    currentMapIndex = profile->GetMapCurrentIndex();
    currentLevel = profile->GetMapCurrentLevel();
    currentPlayerPos = profile->GetMapPlayerCurrentPos();
    if (currentMapIndex < 0 || currentMapIndex >= static_cast<int>(tempLevels.size())) {
        Log::Error("world map: map index " + std::to_string(currentMapIndex) + " is outside the order of " +
                   std::to_string(tempLevels.size()) + " maps; the first map is shown");
        currentMapIndex = 0;
    }

    const auto index = static_cast<std::size_t>(currentMapIndex);
    PlaceMap(index, 0.0f, currentDifficulty);
    PlaceMap(index + 1 < tempLevels.size() ? index + 1 : 0, cameraWidth, currentDifficulty + 1);
    CheckForPlayerPos();
}

void LevelEditor::OrderMaps() {
    const std::size_t count = tempLevels.size();
    if (count >= mapLevels.size()) return;
    for (std::size_t id = count; id < mapLevels.size(); ++id) tempLevels.push_back(static_cast<int>(id));
    // The first two added layouts keep their place and those after them are shuffled. With 3 saved
    // and 7 available, 3, 4, 5 and 6 are appended, and positions 5 and 6 are mixed.
    Shuffle(tempLevels, count + 2);
    playerDataController->UpdateMapLevels(std::vector<std::int32_t>(tempLevels.begin(), tempLevels.end()));
}

void LevelEditor::Shuffle(std::vector<int>& order, std::size_t from) {
    const int count = static_cast<int>(order.size());
    // A Fisher-Yates pass over the tail; a start beyond the end changes nothing. Random::Range has
    // to leave out its upper bound here, as a draw equal to count would index past the end.
    for (int i = static_cast<int>(from); i < count; ++i) {
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(Random::Range(i, count))]);
    }
}

GameObject* LevelEditor::PlaceMap(std::size_t position, float x, int difficulty) {
    if (position >= tempLevels.size()) return nullptr;
    int id = tempLevels[position];
    if (id < 0 || id >= static_cast<int>(mapLevels.size())) {
        // A profile written by a build with more layouts: show one that exists rather than none.
        Log::Error("world map: no layout " + std::to_string(id) + "; layout 0 is shown");
        id = 0;
    }
    GameObject& map = engine().Instantiate(mapLevels[static_cast<std::size_t>(id)], {x, 0.0f, 0.0f});
    if (auto* level = map.GetComponent<MapLevel>()) level->SetCapsulesSettings(difficulty);
    levelsInScene.emplace_back(map);
    return &map;
}

void LevelEditor::CheckForPlayerPos() {
    if (MapPathing* path = mapPathing.Get()) {
        // Turns the global position into one within this map: if a map had 10 capsules, position
        // 23 at difficulty 2 would give 3. It must run before Advance raises the difficulty.
        path->startWaypointIndex = currentPlayerPos - MapLevel::kCapsulesPerMap * currentDifficulty;
    }
    const bool mapFinished = currentLevel != 0 && currentLevel % MapLevel::kCapsulesPerMap == 0;
    if (currentPlayerPos >= currentLevel) return;
    if (!mapFinished) {
        if (player) player->Celebrate(kWonCelebration);
        return;
    }
    if (player) player->Celebrate(kMapCelebration);
    // Progress is saved before the scroll starts, so leaving the scene during the scroll does not
    // undo it.
    Advance();
    StartRoutine(MoveCamera(kCameraDelay));
}

void LevelEditor::Advance() {
    PlayerDataController& profile = *playerDataController;
    ++currentMapIndex;
    if (currentMapIndex >= static_cast<int>(profile.GetMapLevels().size())) {
        currentMapIndex = 0;
        // Position 0 stays because Start has already placed that map as the next one; the rest
        // gets a new order for the coming round.
        Shuffle(tempLevels, 1);
        profile.UpdateMapLevels(std::vector<std::int32_t>(tempLevels.begin(), tempLevels.end()));
    }
    profile.UpdateMapCurrentIndex(currentMapIndex);
    ++currentDifficulty;
    profile.UpdateMapDifficulty(currentDifficulty);
    // Catching up with the level keeps the next Start from celebrating this map again.
    currentPlayerPos = currentLevel;
    profile.UpdateMapPlayerCurrentPos(currentPlayerPos);
    profile.SavePlayerData();

    std::size_t next = static_cast<std::size_t>(currentMapIndex) + 1;
    if (next >= tempLevels.size()) {
        profile.UpdateMapLevels(std::vector<std::int32_t>(tempLevels.begin(), tempLevels.end()));
        next = 0;
    }
    // Two screens to the right, since the row has not been shifted back yet; MoveAvatar brings it
    // to one.
    PlaceMap(next, 2.0f * cameraWidth, currentDifficulty + 1);
}

Routine LevelEditor::MoveCamera(float delay) {
    scrolling_ = true;
    co_await WaitSeconds{delay};
    for (;;) {
        Camera* camera = mainCamera.Get();
        // Without a camera or a positive width there is nothing to scroll, but MoveAvatar still
        // runs, so the maps match the saved state.
        if (!camera || !(cameraWidth > 0.0f)) break;
        Vector3 at = camera->transform().position();
        if (at.x >= cameraWidth) break;
        // Slow at first, fastest past the middle, easing into the new map.
        const float t = std::max(at.x, 0.001f) / cameraWidth;
        // The floor of 0.001 in t gets the camera off x = 0, where the square root would give no
        // speed. The speed is about 11.7 units per second a quarter of the way and nears 3.5 at
        // the end; min stops the camera exactly at cameraWidth, which ends the loop.
        at.x = std::min(cameraWidth, at.x + (3.0f - 2.65f * t) * std::sqrt(t) * 10.0f * time().deltaTime());
        camera->transform().SetPosition(at);
        co_await NextFrame{};
    }
    MoveAvatar();
    scrolling_ = false;
}

void LevelEditor::MoveAvatar() {
    if (!levelsInScene.empty()) {
        if (GameObject* finished = levelsInScene.front().Get()) engine().Destroy(*finished);
        levelsInScene.erase(levelsInScene.begin());
    }
    // Camera and maps move by the same amount in one frame, so the picture does not jump: after a
    // full scroll the camera goes from cameraWidth to 0, and the new map with it. The avatar goes
    // kAvatarOffView further left.
    const Vector3 back{-cameraWidth, 0.0f, 0.0f};
    if (Camera* camera = mainCamera.Get())
        camera->transform().SetPosition(camera->transform().position() + back);
    for (const Ref<GameObject>& map : levelsInScene) {
        if (map) map->transform().SetPosition(map->transform().position() + back);
    }
    if (Player* avatar = player.Get()) {
        avatar->transform().SetPosition(avatar->transform().position() -
                                        Vector3{cameraWidth + kAvatarOffView, 0.0f, 0.0f});
    }
    const MapLevel* current = levelsInScene.empty() || !levelsInScene.front()
                                  ? nullptr
                                  : levelsInScene.front()->GetComponent<MapLevel>();
    if (!current || current->capsules.empty() || !current->capsules.front()) return;
    if (MapButton* first = current->capsules.front()->mapButton.Get()) first->SetEndWayPoint(false);
}

std::string LevelEditor::Inspect() const {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("currentMapIndex");
    writer.Int(currentMapIndex);
    writer.Key("currentDifficulty");
    writer.Int(currentDifficulty);
    writer.Key("currentPlayerPos");
    writer.Int(currentPlayerPos);
    writer.Key("currentLevel");
    writer.Int(currentLevel);
    writer.Key("cameraWidth");
    writer.Float(cameraWidth);
    writer.Key("scrolling");
    writer.Bool(scrolling_);
    writer.Key("tempLevels");
    writer.BeginArray();
    for (int id : tempLevels) writer.Int(id);
    writer.EndArray();
    writer.Key("mapsInScene");
    writer.BeginArray();
    for (const Ref<GameObject>& map : levelsInScene) {
        // A map that is gone or has no MapLevel is written as -1, so the list keeps one entry per
        // map held.
        const MapLevel* level = map ? map->GetComponent<MapLevel>() : nullptr;
        writer.Int(level ? level->GetId() : -1);
    }
    writer.EndArray();
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
