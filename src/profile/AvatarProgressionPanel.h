#pragma once

namespace paso {
class GameObject;
class Transform;
}  // namespace paso

namespace paso::game {

// Builds the progress screen's panels in code, as screens are put together: the progress panel
// (experience bar between the rank letters, energy slot icons and bar, continue button) and its
// two-page explanation. Both are created switched off; the screen that leads to them shows them.
// Positions are in canvas units (1920×1080 reference pixels, y up).
class AvatarProgressionPanel {
public:
    static constexpr const char* kPanelName = "AvatarProgressionPanel";
    static constexpr const char* kInfoName = "AvatarProgressionInfo";

    // The conversion runs when the panel is first shown.
    static paso::GameObject& Create(paso::Transform& parent);
    // Its second press hides it and shows `wristbandPanel`.
    static paso::GameObject& CreateInfo(paso::Transform& parent, paso::GameObject* wristbandPanel);
};

}  // namespace paso::game
