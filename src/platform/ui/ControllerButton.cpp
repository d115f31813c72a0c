/*
 * Looks a controller button up by its name in a small fixed table, ignoring case; an unknown name
 * gives no value.
 */
#include "platform/ui/ControllerButton.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace paso {

std::optional<ControllerButton> ControllerButtonFromName(std::string_view name) {
    std::string lower;
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // The size must equal the number of entries: a larger one would add an empty name that an
    // empty input matches.
    static constexpr std::array<std::pair<std::string_view, ControllerButton>, 12> kNamed{{
        {"pad_a", ControllerButton::A},
        {"pad_b", ControllerButton::B},
        {"pad_x", ControllerButton::X},
        {"pad_y", ControllerButton::Y},
        {"pad_back", ControllerButton::Back},
        {"pad_start", ControllerButton::Start},
        {"pad_lb", ControllerButton::LeftShoulder},
        {"pad_rb", ControllerButton::RightShoulder},
        {"pad_up", ControllerButton::DpadUp},
        {"pad_down", ControllerButton::DpadDown},
        {"pad_left", ControllerButton::DpadLeft},
        {"pad_right", ControllerButton::DpadRight},
    }};
    for (const auto& [n, button] : kNamed) {
        if (n == lower) return button;
    }
    return std::nullopt;
}

}  // namespace paso
