/*
 * Turns a key's spelled name into a Key without regard to case: the name is lowered first, a
 * single letter or digit is found by arithmetic on the enum, and longer names are looked up in a
 * small table.
 */
#include "platform/ui/Key.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace paso {

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower;
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char first.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower.size() == 1) {
        const char c = lower[0];
        // Relies on A to Z standing in unbroken order in the enum: "c" gives Key::A + 2, which is
        // Key::C.
        if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    static constexpr std::array<std::pair<std::string_view, Key>, 19> kNamed{{
        {"space", Key::Space},
        {"return", Key::Return},
        {"enter", Key::Return},
        {"escape", Key::Escape},
        {"backspace", Key::Backspace},
        {"delete", Key::Delete},
        {"tab", Key::Tab},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"home", Key::Home},
        {"end", Key::End},
        {"leftshift", Key::LeftShift},
        {"rightshift", Key::RightShift},
        {"leftcontrol", Key::LeftControl},
        {"rightcontrol", Key::RightControl},
        {"esc", Key::Escape},
        {"f11", Key::F11},
    }};
    for (const auto& [n, key] : kNamed) {
        if (n == lower) return key;
    }
    return std::nullopt;
}

}  // namespace paso
