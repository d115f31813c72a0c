/*
 * Places its object once, at start: camera x minus half the view's width, so size 5 and aspect 2
 * give 10 units left.
 */
#include "play/EntryObjects.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"

namespace paso::game {

void EntryObjects::Start() {
    if (!mainCamera) mainCamera = Camera::Main(engine());
    if (!mainCamera) return;
    const float x =
        mainCamera->transform().position().x - mainCamera->orthographicSize * mainCamera->aspect();
    transform().SetPosition({x, 0.8f, 0.0f});
}

}  // namespace paso::game
