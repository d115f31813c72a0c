#include "shell/ScaleFillAspect.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso::game {

void ScaleFillAspect::Start() {
    paso::Camera* camera = paso::Camera::Main(engine());
    if (!camera) return;
    const float h = 2.0f * camera->orthographicSize;
    const float w = camera->aspect() * h;
    // The background's sprite is authored one world unit square, so its scale is its size in the view.
    transform().SetLocalScale({w, h, 0.0f});
    // Its picture is a tile: repeated every 2.56 world units it keeps its look on any screen shape
    // instead of being stretched.
    if (auto* renderer = GetComponent<paso::SpriteRenderer>())
        renderer->textureScale = {w / kTileSize, h / kTileSize};
}

}  // namespace paso::game
