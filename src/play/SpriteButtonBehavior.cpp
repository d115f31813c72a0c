/*
 * Awake looks up one target, chosen by isImage, and the pointer callbacks hand their sprite to
 * Show, which writes to the target that was found.
 */
#include "play/SpriteButtonBehavior.h"

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso::game {

void SpriteButtonBehavior::Awake() {
    if (isImage) {
        image_ = GetComponent<Image>();
    } else {
        renderer_ = GetComponent<SpriteRenderer>();
    }
}

void SpriteButtonBehavior::OnPointerEnter(const PointerEventData&) { Show(hoverSprite); }

void SpriteButtonBehavior::OnPointerExit(const PointerEventData&) { Show(normalSprite); }

void SpriteButtonBehavior::Show(const Sprite& sprite) {
    // With neither component present, hovering changes nothing.
    if (image_) image_->sprite = sprite;
    if (renderer_) renderer_->sprite = sprite;
}

}  // namespace paso::game
