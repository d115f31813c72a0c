#pragma once

#include "platform/Component.h"

// Keeps the background music playing across scene changes: the first player survives, the copies
// that later scenes bring remove themselves.
class MusicPlayer : public paso::Component {
protected:
    void Awake() override;
};
