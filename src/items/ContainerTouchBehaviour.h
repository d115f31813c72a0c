#pragma once

#include <string>

#include "platform/Component.h"

namespace paso::game {

// One avatar slot of the avatar editor (hair, skin or item). The item list reads and sets the id
// of the item in the slot when the slot opens it.
class ContainerTouchBehaviour : public Component {
public:
    int GetItemID() const { return elementID; }

    std::string Inspect() const override;

    // "Hair", "Skin" or "Potions".
    std::string containerName;
    int gender = 0;
    // The item in the slot; below 0 means none.
    int elementID = -1;
};

}  // namespace paso::game
