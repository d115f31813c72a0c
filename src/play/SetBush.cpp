/*
 * Picks a sprite once at start, using the level found at the current map index as the index into
 * bushes, and gives it to the SpriteRenderer, the Image or both, as the object has them.
 */
#include "play/SetBush.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso::game {

void SetBush::Start() {
    playerData = engine().FindObjectOfType<PlayerDataController>();
    if (!playerData) return;
    const std::vector<std::int32_t>& levels = playerData->GetMapLevels();
    const int index = playerData->GetMapCurrentIndex();
    // An empty level list also ends here, since 0 is then out of range.
    if (index < 0 || index >= static_cast<int>(levels.size())) return;
    const int layout = levels[static_cast<std::size_t>(index)];
    Log::Info("c" + std::to_string(layout));
    // A layout without a bush of its own keeps the one placed in the scene.
    if (layout < 0 || layout >= static_cast<int>(bushes.size())) return;
    const Sprite& bush = bushes[static_cast<std::size_t>(layout)];
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->sprite = bush;
    if (auto* image = GetComponent<Image>()) image->sprite = bush;
}

}  // namespace paso::game
