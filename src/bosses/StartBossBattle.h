#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Camera;
}  // namespace paso

namespace paso::game {

// A marker of where a boss battle begins, placed a number of half screen-widths right of its
// parent. It only marks the place: the battle starts from the boss's own start-up.
class StartBossBattle : public Component {
public:
    Ref<Camera> mainCamera;
    // In half screen-widths.
    float position = 0.0f;
    Ref<GameObject> boss;

protected:
    void Start() override;
};

}  // namespace paso::game
