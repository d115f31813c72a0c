#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Graphic;
class Panel;
}  // namespace paso

namespace paso::game {

// The level's controls in one-button play, read from the settings when the level starts: a tap anywhere
// on the play area jumps (a screen-wide jump control behind the others), the attack button goes (the
// avatar strikes by itself), the special button stays only as the gauge of its charge, which a tap goes
// through, and a controller's B jumps instead of pausing (Escape, Start and the corner button still pause).
class OneButtonControls : public Component {
public:
    Ref<GameObject> tapArea;
    std::vector<Ref<GameObject>> attackControls;
    // The special button's own tap target, which takes no taps in one-button play: the button stays on
    // screen so that a child sees the charge fill and the avatar fire it.
    Ref<Graphic> specialTapTarget;
    // The level canvas's keys, whose cancel button pauses.
    Ref<Panel> keys;
    bool oneButton = false;

    void Apply(bool on);

    std::string Inspect() const override;

protected:
    void Start() override;
};

}  // namespace paso::game
