/*
 * Builds a JSON summary of the sprite's path, its place in the draw order and its alpha.
 */
#include "platform/ui/SpriteRenderer.h"

namespace paso {

std::string SpriteRenderer::Inspect() const {
    return "{\"sprite\":\"" + sprite.path + "\",\"sortingLayer\":\"" + sortingLayerName +
           "\",\"sortingOrder\":" + std::to_string(sortingOrder) + ",\"alpha\":" + std::to_string(color.a) +
           "}";
}

}  // namespace paso
