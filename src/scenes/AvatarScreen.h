#pragma once

namespace paso {
class Engine;
}  // namespace paso

namespace paso::game {

// Builds the avatar editor in code: the avatar of the levels standing in the middle as a dressed
// model, the hair, skin and item slots on the left, the gender buttons under the avatar, the energy
// panel on the right, the item list with its tone panel along the bottom and the stats pop-up.
// Positions are in canvas units (1920×1080 reference pixels, y up); the side columns keep to the
// screen's edges so the avatar stays clear at every screen shape.
class AvatarScreen {
public:
    static constexpr const char* kSceneName = "AvatarScreen";

    static void Build(paso::Engine& engine);
};

}  // namespace paso::game
