/*
 * Gives each wind wave its shape: on waking it draws a row of the pattern table, sends the child
 * gusts marked 1 to the left and switches the others off.
 */
#include "bosses/ViviredWind.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/physics/Rigidbody2D.h"

namespace paso::game {

void ViviredWind::Awake() { ApplyPattern(Random::Range(0, static_cast<int>(patterns.size()))); }

void ViviredWind::ApplyPattern(int patternRow) {
    // A row outside the table changes nothing.
    if (patternRow < 0 || patternRow >= static_cast<int>(patterns.size())) return;
    row = patternRow;
    windChildren.clear();
    const Pattern& pattern = patterns[static_cast<std::size_t>(row)];
    std::size_t i = 0;
    for (Transform* gust : transform().children()) {
        windChildren.push_back(gust);
        // Children beyond the pattern's end stay off: three entries for five gusts switch off the
        // last two.
        const bool flies = i < pattern.size() && pattern[i] == 1;
        if (flies) {
            gust->gameObject().SetActive(true);
            if (auto* body = gust->gameObject().GetComponent<Rigidbody2D>())
                body->SetVelocity({-kGustSpeed, 0.0f});
        } else {
            gust->gameObject().SetActive(false);
        }
        ++i;
    }
}

std::string ViviredWind::Inspect() const { return "{\"row\":" + std::to_string(row) + "}"; }

}  // namespace paso::game
