#pragma once

#include <optional>
#include <string_view>

namespace paso {

// The buttons of a game controller in SDL's standard layout (an Xbox-style pad: A at the bottom,
// X on the left).
enum class ControllerButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};

// "pad_a", "pad_start", "pad_up"… as the automation port spells them (case-insensitive).
std::optional<ControllerButton> ControllerButtonFromName(std::string_view name);

}  // namespace paso
