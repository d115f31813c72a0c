#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/TileGrid.h"
#include "play/TileMapDifficulty.h"

namespace paso::game {

// A level section as drawn in the Tiled editor (a JSON .tmj map, docs/levels.md): a tile layer of
// solid ground named "ground", one of one-way platforms named "platforms", an object layer whose
// objects' type names what to place, and the map properties "width" and "difficulty". Reading checks
// everything a section builder relies on, so a bad map is one error naming the file and the field.
// One tile is one world unit; the map's bottom edge lies at world y = kBottom and its left edge at
// the section's origin.
class TiledMap {
public:
    static constexpr float kBottom = -8.0f;

    // Tile ids of the tile layers: the tileset's own ids + 1, so that 0 stays "no tile".
    static constexpr std::int32_t kGrass = 1;
    static constexpr std::int32_t kDirt = 2;
    static constexpr std::int32_t kWall = 3;
    static constexpr std::int32_t kPlatform = 4;

    using Value = std::variant<bool, double, std::string>;

    struct Object {
        int id = 0;
        // "coin", "puddle", "bush", "dialog", "chest" or "enemy".
        std::string type;
        std::string name;
        // World units from the section's origin, y up: a point object's point, otherwise the
        // rectangle's bottom-left corner and its size.
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool point = false;
        std::map<std::string, Value, std::less<>> properties;

        // A property of the object, or `fallback` when it has none (types were checked on reading).
        float Number(std::string_view property, float fallback) const;
        std::string String(std::string_view property, std::string fallback = {}) const;
        bool Bool(std::string_view property, bool fallback) const;
        // The middle of the bottom edge (for a point: the point).
        float CenterX() const { return x + width * 0.5f; }
    };

    // Reads a map of the assets folder ("levels/pradera/easy_1.tmj"); on failure `error` names the file
    // and the field.
    static std::optional<TiledMap> Load(const std::filesystem::path& file, std::string& error);
    // Reads map text; `file` only names it in errors.
    static std::optional<TiledMap> Parse(std::string_view text, const std::string& file, std::string& error);

    std::string file;
    int columns = 0;
    int rows = 0;
    // The map properties.
    int width = 0;
    TileMapDifficulty difficulty = TileMapDifficulty::Easy;
    TileGrid ground;
    TileGrid platforms;
    std::vector<Object> objects;

    // World y of the top edge of a tile row.
    float RowTop(int row) const { return kBottom + static_cast<float>(rows - row); }
};

}  // namespace paso::game
