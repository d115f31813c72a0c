#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace paso::game {

// The world map's layouts as authored in "worldmap/maps.json": per map its picture, its boss and
// ten capsules with the bends of the road that leads to each. A layout's place in the file is its
// id, the one the profile's order of maps and the levels' scenery use.
class MapLayoutFile {
public:
    static constexpr const char* kFileName = "worldmap/maps.json";
    static constexpr int kVersion = 1;

    struct MapPoint {
        float x = 0.0f;
        float y = 0.0f;
        PASO_JSON_FIELDS(x, y)
    };
    struct Capsule {
        MapPoint at;
        int energyNeed = 1;
        // Bends between the previous capsule (or the map's entry for the first) and this one.
        std::vector<MapPoint> road;
        PASO_JSON_FIELDS(at, energyNeed, road)
    };
    struct Layout {
        int id = -1;
        // The scenery the levels of this map wear.
        std::string theme;
        std::string name;
        std::string background;
        std::string bossName;
        std::string bossScene;
        std::string bossSprite;
        std::string bossHead;
        // Where the avatar enters the map, left of the first capsule, in map units.
        MapPoint entry;
        float walkSpeed = 4.0f;
        std::vector<Capsule> capsules;
        PASO_JSON_FIELDS(id, theme, name, background, bossName, bossScene, bossSprite, bossHead, entry,
                         walkSpeed, capsules)
    };
    struct Contents {
        int version = 0;
        std::vector<Layout> maps;
        PASO_JSON_FIELDS(version, maps)
    };

    // The layouts of the assets folder's file; none, with the file and the bad field in `error`,
    // when the file is missing or a layout breaks a rule (ten capsules, ids in order, a boss).
    static std::optional<std::vector<Layout>> Load(const std::filesystem::path& assets, std::string& error);
    static std::optional<std::vector<Layout>> Parse(std::string_view text, std::string& error);
    // The whole road to capsule `index`, from the point before it to the capsule itself.
    static std::vector<MapPoint> RoadTo(const Layout& layout, std::size_t index);
};

}  // namespace paso::game
