#pragma once

#include "platform/Component.h"

namespace paso::game {

// The title screen's picture: a tap opens the home screen, holding it darkens it.
// "Tittle": spelled so on purpose (docs/architecture.md, glossary).
class TittleScreenBehaviour : public paso::Component {
public:
    void OnTap();
    void OnHold();
    void OnRelease();
};

}  // namespace paso::game
