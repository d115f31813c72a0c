#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

// A trigger area a quarter of the view left of its parent that takes the controls away from the
// avatar and lets it coast to a stop (the end of a stage, before a boss).
class DisablePlayer : public Component {
public:
    Ref<Camera> mainCamera;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Awake() override;
};

}  // namespace paso::game
