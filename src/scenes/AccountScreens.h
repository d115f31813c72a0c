#pragma once

namespace paso {
class GameObject;
class Transform;
}  // namespace paso

namespace paso::game {

// Builds the start scene's account panels in code, in the look of the other screens: login, sign-up
// (with the terms and the success panel), password reset, character creation and the result panel
// that shows the new avatar, all switched off; the account check on `check` opens the first of them.
// Positions are in canvas units (1920×1080 reference pixels, y up).
class AccountScreens {
public:
    // `check`: what the start shows while the account is checked, hidden when the check ends;
    // `wristbandPanel`: where a returning player goes; `afterResult`: what the result panel's next
    // button shows.
    static void Create(paso::Transform& canvas, paso::GameObject& check, paso::GameObject& wristbandPanel,
                       paso::GameObject& afterResult);
};

}  // namespace paso::game
