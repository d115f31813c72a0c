#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Vector2.h"
#include "platform/ui/Color.h"
#include "platform/ui/Sprite.h"

namespace paso {

// Draws a sprite in the world at its object's transform; a negative scale mirrors it.
// Sprites draw by sorting layer (the renderer's list), then by order in the layer, then by creation.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // How many times the picture repeats across the sprite's size, from its bottom-left corner:
    // (2, 1) shows it twice side by side, each half as wide. (1, 1) draws it once.
    Vector2 textureScale{1.0f, 1.0f};

    std::string Inspect() const override;
};

}  // namespace paso
