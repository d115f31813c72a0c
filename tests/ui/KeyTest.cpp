#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/Key.h"

namespace paso {
namespace {

// The automation port and its tests name keys in any case; a name that maps to the wrong key
// would press something else than the test means.
TEST(KeyNames, NamesInAnyCaseGiveTheirKeysAndOthersNone) {
    const struct {
        const char* name;
        std::optional<Key> key;
    } cases[] = {
        {"F11", Key::F11},
        {"f11", Key::F11},
        {"escape", Key::Escape},
        {"Esc", Key::Escape},
        {"SPACE", Key::Space},
        {"return", Key::Return},
        {"Enter", Key::Return},
        {"x", Key::X},
        {"A", Key::A},
        {"z", Key::Z},
        {"0", Key::Num0},
        {"9", Key::Num9},
        {"leftShift", Key::LeftShift},
        {"RightControl", Key::RightControl},
        {"", std::nullopt},
        {"f1", std::nullopt},
        {"f12", std::nullopt},
        {"f", Key::F},
        {"spacebar", std::nullopt},
        {"xx", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << '"' << c.name << '"';
}

}  // namespace
}  // namespace paso
