#pragma once

namespace paso {
class Transform;
}

namespace paso::game {

// The museum ("MuseumScreen"): two tabs along the left edge, the medals panel that pages through the
// medal cards and the coupons panel with its claim window. Built on the game screen's canvas.
class MuseumScreen {
public:
    static void Create(paso::Transform& canvas);
};

}  // namespace paso::game
