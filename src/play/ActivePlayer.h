#pragma once

#include "platform/Component.h"

namespace paso::game {

// A trigger area that gives the controls back to the avatar, once.
class ActivePlayer : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace paso::game
