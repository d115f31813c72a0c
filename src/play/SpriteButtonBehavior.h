#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Image;
class SpriteRenderer;
}  // namespace paso

namespace paso::game {

// Swaps a sprite button's picture while the pointer is over it, on a user-interface image or on a
// sprite in the world.
class SpriteButtonBehavior : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    Sprite normalSprite;
    Sprite hoverSprite;
    bool isImage = false;

    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

protected:
    void Awake() override;

private:
    void Show(const Sprite& sprite);
    Ref<Image> image_;
    Ref<SpriteRenderer> renderer_;
};

}  // namespace paso::game
