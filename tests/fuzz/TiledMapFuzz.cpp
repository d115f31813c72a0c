// libFuzzer entry for the level-section reader: whatever a map file holds, reading it never crashes,
// and a map it accepts holds only what a section builder can rely on (its grids the map's size, its
// objects inside the map, the tile ids of their layers).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "play/TiledMap.h"

using paso::game::TiledMap;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto map = TiledMap::Parse(text, "fuzz.tmj", error);
    if (!map) {
        if (error.rfind("fuzz.tmj: ", 0) != 0) std::abort();
        return 0;
    }
    if (map->width != map->columns || map->ground.columns() != map->columns ||
        map->ground.rows() != map->rows)
        std::abort();
    for (int row = 0; row < map->rows; ++row) {
        for (int c = 0; c < map->columns; ++c) {
            const auto g = map->ground.At(c, row), p = map->platforms.At(c, row);
            if (g < 0 || g > TiledMap::kWall || (p != 0 && p != TiledMap::kPlatform)) std::abort();
        }
    }
    for (const TiledMap::Object& o : map->objects) {
        if (o.type.empty() || o.x < 0.0f || o.x + o.width > static_cast<float>(map->columns) + 0.01f)
            std::abort();
    }
    return 0;
}
