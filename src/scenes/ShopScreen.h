#pragma once

namespace paso {
class Engine;
}  // namespace paso

namespace paso::game {

// Builds the shop scene in code: the top bar with live coin and gem counters and the home button,
// three tabs (hair styles, skins, potions) and the shop's item list of cards, which opens at the
// first tab pressed. Positions are in canvas units (1920×1080 reference pixels, y up).
class ShopScreen {
public:
    static constexpr const char* kSceneName = "ShopScreen";

    static void Build(paso::Engine& engine);
};

}  // namespace paso::game
