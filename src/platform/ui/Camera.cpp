/*
 * Finds the camera in use and converts between world units and screen pixels. Both directions
 * share PixelsPerUnit and flip y, which grows upwards in the world and downwards on screen, so one
 * undoes the other in x and y. The overloads without a screen size take the Renderer's current
 * one.
 */
#include "platform/ui/Camera.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Renderer.h"

namespace paso {

Camera* Camera::Main(const Engine& engine) {
    // The common case, one tagged camera made early in the scene, without walking the whole scene.
    if (GameObject* o = engine.FindWithTag("MainCamera")) {
        if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    }
    // Reached when the first tagged object has no active camera; the loop after this one ignores
    // tags.
    for (GameObject* o : engine.FindGameObjectsWithTag("MainCamera")) {
        if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    }
    for (Camera* c : engine.FindObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

float Camera::aspect() const {
    const Vector2 s = Renderer::ScreenSize(engine());
    return s.y > 0 ? s.x / s.y : 1.0f;
}

// With size 5 on 1920×1080 a unit is 108 pixels, so a point 2 right of and 1 above the eye lands
// at (1176, 432).
Vector2 Camera::WorldToScreenPoint(Vector3 world, Vector2 screen) const {
    const Vector3 eye = transform().position();
    const float ppu = PixelsPerUnit(screen);
    return {screen.x * 0.5f + (world.x - eye.x) * ppu, screen.y * 0.5f - (world.y - eye.y) * ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 point, Vector2 screen) const {
    const Vector3 eye = transform().position();
    const float ppu = PixelsPerUnit(screen);
    return {eye.x + (point.x - screen.x * 0.5f) / ppu, eye.y - (point.y - screen.y * 0.5f) / ppu, 0.0f};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, Renderer::ScreenSize(engine()));
}

Vector3 Camera::ScreenToWorldPoint(Vector2 point) const {
    return ScreenToWorldPoint(point, Renderer::ScreenSize(engine()));
}

bool Camera::InView(Vector2 point, float margin) const {
    const std::uint64_t frame = time().frameCount();
    // The flag is needed because aspectFrame_ starts at 0 and would match frame 0 before any
    // aspect was read.
    if (!aspectKnown_ || aspectFrame_ != frame) {
        viewAspect_ = aspect();
        aspectFrame_ = frame;
        aspectKnown_ = true;
    }
    const Vector3 eye = transform().position();
    // Size and margin are read afresh on each call; only the aspect is kept for the frame.
    const float halfHeight = orthographicSize + margin;
    const float halfWidth = orthographicSize * viewAspect_ + margin;
    return std::fabs(point.x - eye.x) <= halfWidth && std::fabs(point.y - eye.y) <= halfHeight;
}

std::string Camera::Inspect() const {
    return "{\"orthographicSize\":" + std::to_string(orthographicSize) + "}";
}

}  // namespace paso
