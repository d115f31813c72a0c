#pragma once

#include "platform/Component.h"

// The title screen's picture: a tap opens the home screen, holding it darkens it.
class TittleScreenBehaviour : public paso::Component {
public:
    void OnTap();
    void OnHold();
    void OnRelease();
};
