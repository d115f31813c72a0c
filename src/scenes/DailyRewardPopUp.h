#pragma once

namespace paso {
class Button;
class GameObject;
class Transform;
}  // namespace paso

namespace paso::game {

// The daily gift on the home screen: a round button that opens a pop-up with the day's coins, the
// lock and countdown until the next one, and the daily event's window.
class DailyRewardPopUp {
public:
    static constexpr int kCoins = 50;
    // The gift button and its pop-up (switched off) on the canvas.
    static void Create(paso::Transform& canvas);
};

}  // namespace paso::game
