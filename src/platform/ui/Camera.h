#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/ui/Color.h"

namespace paso {

// An orthographic view of the world centred on its object's position.
class Camera : public Component {
public:
    // Half the view's height in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::FromBytes(49, 77, 121);

    // The camera tagged "MainCamera", else the first active one.
    static Camera* Main(const Engine& engine);

    // Width over height of the screen it draws to.
    float aspect() const;
    // Screen pixels are y-down from the top-left corner.
    Vector2 WorldToScreenPoint(Vector3 world, Vector2 screen) const;
    Vector3 ScreenToWorldPoint(Vector2 point, Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector2 point) const;
    // Screen pixels per world unit.
    float PixelsPerUnit(Vector2 screen) const { return screen.y / (2.0f * orthographicSize); }
    // Whether a world point lies in the view widened by `margin` world units on every side: what is
    // far outside it can rest. Cheap enough to ask for every object every frame (the screen's shape is
    // looked up once a frame).
    bool InView(Vector2 point, float margin) const;

    std::string Inspect() const override;

private:
    mutable float viewAspect_ = 1.0f;
    mutable std::uint64_t aspectFrame_ = 0;
    mutable bool aspectKnown_ = false;
};

}  // namespace paso
