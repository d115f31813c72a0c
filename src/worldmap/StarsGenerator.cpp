/*
 * Measures an area once at the start, then scatters short-lived stars over it in a routine that
 * repeats every second. Start must set the half sizes before it launches Generate, which draws
 * each star's position from them. Without a sprite, they keep the values they already had.
 */
#include "worldmap/StarsGenerator.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Wait.h"
#include "platform/ui/Renderer.h"

namespace paso::game {

void StarsGenerator::Start() {
    if (SpriteRenderer* area = sprite.Get()) {
        // The area's world size: its picture's natural size at its scale.
        const Vector3 scale = area->transform().localScale();
        // A mirrored sprite has a negative scale, which would turn the random ranges around.
        float width = std::fabs(scale.x), height = std::fabs(scale.y);
        if (auto* renderer = engine().GetSystem<Renderer>(); renderer && !area->sprite.empty()) {
            if (auto natural = renderer->NaturalSize(area->sprite)) {
                // A picture 1024 wide at 100 pixels per unit and scale 2 covers 20.48 units, so
                // spaceHalfWith becomes 10.24.
                width *= natural->x / area->sprite.pixelsPerUnit;
                height *= natural->y / area->sprite.pixelsPerUnit;
            }
        }
        spaceHalfWith = width * 0.5f;
        spaceHalfHeight = height * 0.5f;
    }
    StartRoutine(Generate());
}

Routine StarsGenerator::Generate() {
    for (;;) {
        GameObject* background = engine().Find(kBackgroundName);
        if (background && starTemplate) {
            for (int i = 0; i < starsPerSecond; ++i) {
                GameObject& star = engine().Instantiate(starTemplate, background->transform());
                star.transform().SetLocalPosition({Random::Range(-spaceHalfWith, spaceHalfWith),
                                                   Random::Range(-spaceHalfHeight, spaceHalfHeight), 0.0f});
                // With the default values, about 10 * 10 = 100 stars exist at once.
                engine().Destroy(star, starsTimeOnScreen);
            }
        }
        // Stands outside the condition so that the endless loop also pauses when there is no
        // background or template yet.
        co_await WaitSeconds{1.0f};
    }
}

std::string StarsGenerator::Inspect() const {
    return "{\"starsPerSecond\":" + std::to_string(starsPerSecond) +
           ",\"spaceHalfWith\":" + std::to_string(spaceHalfWith) +
           ",\"spaceHalfHeight\":" + std::to_string(spaceHalfHeight) + "}";
}

}  // namespace paso::game
