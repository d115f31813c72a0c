#pragma once

#include <array>
#include <vector>

#include "platform/Component.h"

namespace paso {
class Transform;
}  // namespace paso

namespace paso::game {

// One wave of Vivired's wind: three gusts one above the other, of which two fly left and one is
// left out, so every wave has a gap the avatar can use.
class ViviredWind : public Component {
public:
    static constexpr float kGustSpeed = 8.5f;
    using Pattern = std::array<int, 3>;

    std::vector<Transform*> windChildren;
    // Which gusts fly (1) and which are removed (0), one row per kind of wave.
    std::array<Pattern, 3> patterns{{{1, 0, 1}, {0, 1, 1}, {1, 1, 0}}};
    int row = -1;

    // Sends the gusts of one row of the table.
    void ApplyPattern(int patternRow);

    std::string Inspect() const override;

protected:
    void Awake() override;
};

}  // namespace paso::game
