/*
 * Turns the target's world position into screen pixels and those into canvas units; if a needed
 * object is absent, the element stays where it was.
 */
#include "worldmap/WorldPointLabel.h"

#include "platform/Engine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Renderer.h"

namespace paso::game {

void WorldPointLabel::LateUpdate() {
    GameObject* followed = target.Get();
    const Camera* camera = Camera::Main(engine());
    auto* rect = GetComponent<RectTransform>();
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!followed || !camera || !rect || !canvas) return;
    const Vector2 screen = Renderer::ScreenSize(engine());
    const float scale = canvas->ScaleFactor(screen);
    // Written this way round so that a NaN scale is refused too.
    if (!(scale > 0.0f)) return;
    const Vector3 at = followed->transform().position();
    const Vector2 point = camera->WorldToScreenPoint({at.x + offset.x, at.y + offset.y, 0.0f}, screen);
    // Measured from the screen's centre with y flipped: on a 1000 x 800 screen at scale 2, point
    // (700, 200) gives (100, 100).
    rect->SetAnchoredPosition({(point.x - screen.x * 0.5f) / scale, (screen.y * 0.5f - point.y) / scale});
}

}  // namespace paso::game
