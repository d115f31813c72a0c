/*
 * Bounds an image's fill amount, sizes its rectangle from its sprite and reports both fields as
 * JSON.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Renderer.h"

namespace paso {

// Out-of-range amounts stick to the nearest end: 1.3 becomes 1.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// Without a rectangle, renderer, sprite or known size, nothing changes.
void Image::SetNativeSize() {
    RectTransform* rt = GetComponent<RectTransform>();
    Renderer* renderer = engine().GetSystem<Renderer>();
    if (!rt || !renderer || sprite.empty()) return;
    if (auto size = renderer->NaturalSize(sprite)) rt->SetSize(*size);
}

std::string Image::Inspect() const {
    return "{\"sprite\":\"" + sprite.path + "\",\"fillAmount\":" + std::to_string(fillAmount_) + "}";
}

}  // namespace paso
