#pragma once

namespace paso {
class GameObject;
class Transform;
}  // namespace paso

namespace paso::game {

// Builds the start scene's wristband screen in code: the Bluetooth hint, the band hint, the list of
// bands found and the connecting panel with its dots, each a framed card under one shared title,
// with the band finder beside them. The screen is created switched off; the account check or the
// explanation before it shows it, and it shows `progressionPanel` once the day's data is read.
// Positions are in canvas units (1920×1080 reference pixels, y up).
class WristbandScreen {
public:
    static constexpr const char* kScreenName = "WristbandPanel";

    static paso::GameObject& Create(paso::Transform& canvas, paso::GameObject& progressionPanel);
};

}  // namespace paso::game
