#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class MoveTracker;

// A platform of Zorariz's soda rain: the ground carries it back, and it goes once it is far
// behind the camera.
class SodaPlatform : public Component {
public:
    // How far left of the camera a platform goes.
    static constexpr float kBehindCamera = 40.0f;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<MoveTracker> moveTracker_;
};

}  // namespace paso::game
