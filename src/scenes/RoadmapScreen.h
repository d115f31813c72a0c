#pragma once

#include "scenes/GeneratedLevelScreen.h"

namespace paso {
class Engine;
}

namespace paso::game {

// The world map: the chain of maps of assets/worldmap/maps.json, each a picture with ten capsules
// along a road, the last its boss; the avatar on the road, the speech bubble that opens a level, the
// low-energy window and the top bar with the home button.
class RoadmapScreen {
public:
    // The scene a normal capsule opens; boss capsules open the boss stage their map names.
    static constexpr const char* kLevelScene = GeneratedLevelScreen::kSceneName;
    // The view: 100 pixels a world unit in the reference 1920 x 1080 frame, so a map picture is 19.2
    // units wide at 16:9 (its width follows the window's shape).
    static constexpr float kOrthographicSize = 5.4f;
    static constexpr float kReferenceWidth = 19.2f;

    static void Build(Engine& engine);
};

}  // namespace paso::game
