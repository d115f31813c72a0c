#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

// Scenery that stands at the left edge of the view when the level opens (where the avatar enters).
class EntryObjects : public Component {
public:
    Ref<Camera> mainCamera;

protected:
    void Start() override;
};

}  // namespace paso::game
