/*
 * Places the marker from the camera's half-width: at position 1 and half-width 9, local x is (1 +
 * 1) * 9 = 18.
 */
#include "bosses/StartBossBattle.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"

namespace paso::game {

void StartBossBattle::Start() {
    mainCamera = Camera::Main(engine());
    if (!mainCamera) return;
    const float halfWidth = mainCamera->orthographicSize * mainCamera->aspect();
    transform().SetLocalPosition({(position + 1.0f) * halfWidth, 0.0f, 0.0f});
}

}  // namespace paso::game
