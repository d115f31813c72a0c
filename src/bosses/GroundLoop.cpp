/*
 * Recycles the ground's tiles: each frame, a tile wholly past the camera's left edge moves right
 * by one row length.
 */
#include "bosses/GroundLoop.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"

namespace paso::game {

void GroundLoop::LateUpdate() {
    const Camera* camera = Camera::Main(engine());
    const auto& tiles = transform().children();
    if (!camera || tiles.empty() || !(tileWidth > 0.0f)) return;
    const float left = camera->transform().position().x - camera->orthographicSize * camera->aspect();
    const float row = tileWidth * static_cast<float>(tiles.size());
    for (Transform* tile : tiles) {
        Vector3 at = tile->position();
        // With left at -10 and 13 tiles of width 2, a tile at -12.5 ends at -10.5 and moves to
        // 13.5.
        if (at.x + tileWidth >= left) continue;
        at.x += row;
        tile->SetPosition(at);
    }
}

}  // namespace paso::game
