#pragma once

#include <functional>
#include <memory>

#include "platform/Vector2.h"

namespace paso {
struct AnimatorController;
class Engine;
class Transform;
}  // namespace paso

namespace paso::game {

// The museum ("MuseumScreen"): two tabs along the left edge, the medals panel that pages through the
// medal cards and the coupons panel with its claim window. Built on the game screen's canvas.
class MuseumScreen {
public:
    static void Create(paso::Transform& canvas);
    // The alert of a medal ready to claim swells and settles, on and on, to draw the eye to it.
    static std::shared_ptr<const paso::AnimatorController> AlertAnimation();
    // The same throbbing "!" on another screen's button (size and place in the button's units), shown
    // while `isReady` says that something waits behind it.
    static void AddReadyMark(paso::Transform& button, float size, paso::Vector2 at,
                             std::function<bool(paso::Engine&)> isReady);
};

}  // namespace paso::game
