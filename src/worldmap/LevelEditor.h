#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/ui/Camera.h"
#include "play/Player.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

class MapPathing;

// Builds the visible part of the chain of maps from the profile when the world map opens: the
// current map and, to its right, the next one. It decides the order of the maps for a new profile,
// sets every capsule's state, celebrates the return from a won level and, after a map's tenth level,
// moves on to the next map with a camera scroll.
class LevelEditor : public Component {
public:
    static constexpr float kWonCelebration = 1.5f;
    static constexpr float kMapCelebration = 6.0f;
    static constexpr float kCameraDelay = 1.0f;
    // How far left of the view the avatar waits before it walks onto the new map.
    static constexpr float kAvatarOffView = 3.0f;

    // All layouts; a layout's place in this list is its id in the profile's order of maps. Each
    // template's root carries a MapLevel.
    std::vector<Template> mapLevels;
    int currentMapIndex = 0;
    int currentDifficulty = 0;
    int currentPlayerPos = 0;
    int currentLevel = 0;
    Ref<Player> player;
    Ref<PlayerDataController> playerDataController;
    Ref<MapPathing> mapPathing;
    Ref<Camera> mainCamera;
    float cameraWidth = 0.0f;
    std::vector<int> tempLevels;
    std::vector<Ref<GameObject>> levelsInScene;

    // True while the camera scrolls to the next map.
    bool IsScrolling() const { return scrolling_; }

    std::string Inspect() const override;

protected:
    void Start() override;

private:
    void OrderMaps();
    GameObject* PlaceMap(std::size_t position, float x, int difficulty);
    void CheckForPlayerPos();
    void Advance();
    static void Shuffle(std::vector<int>& order, std::size_t from);
    Routine MoveCamera(float delay);
    void MoveAvatar();

    bool scrolling_ = false;
};

}  // namespace paso::game
