/*
 * Picks the scenery once at start by looking up the current map's index in the profile's layout
 * list; the background at that layout's position stays active, and without a profile or with an
 * index outside the list it is background 0.
 */
#include "play/ParallaxConfig.h"

#include "platform/Engine.h"

namespace paso::game {

void ParallaxConfig::Start() {
    playerData = engine().FindObjectOfType<PlayerDataController>();
    int layout = 0;
    if (playerData) {
        const std::vector<std::int32_t>& levels = playerData->GetMapLevels();
        const int index = playerData->GetMapCurrentIndex();
        if (index >= 0 && index < static_cast<int>(levels.size()))
            layout = levels[static_cast<std::size_t>(index)];
    }
    // A layout without scenery of its own wears the first.
    if (layout < 0 || layout >= static_cast<int>(levelBackgrounds.size())) layout = 0;
    for (std::size_t i = 0; i < levelBackgrounds.size(); ++i) {
        if (levelBackgrounds[i]) levelBackgrounds[i]->SetActive(static_cast<int>(i) == layout);
    }
}

}  // namespace paso::game
