#pragma once

#include "platform/Component.h"

namespace paso::game {

// Removes whatever touches it: an enemy walking out of the level's ends, a shot flying past the
// scenery. Solid bodies meet it by collision, shots and other trigger areas by entering it.
class Destroyer : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace paso::game
