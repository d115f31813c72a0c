#pragma once

#include "platform/Component.h"

namespace paso::game {

// On the desktop the Escape key stands in for the pause button of a level's top bar: it opens the
// pause pop-up when the bar shows that button and the pop-up is not open yet.
class EscapeOpensPause : public paso::Component {
protected:
    void Update() override;
};

}  // namespace paso::game
