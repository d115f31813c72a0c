#pragma once

#include <memory>
#include <optional>
#include <string>

#include "play/LevelSection.h"
#include "play/MapLevelsData.h"
#include "play/TiledMap.h"

namespace paso {
class GameObject;
}  // namespace paso

namespace paso::game {

// Turns level sections drawn in Tiled into templates: the ground as merged static colliders drawn with
// the theme's tiles, one-way platforms, and the map's objects as props (docs/levels.md). A layout
// (assets/levels/layouts.json) names a theme and its start, end, tutorial and pool sections.
class LevelSectionBuilder {
public:
    static constexpr const char* kLayoutsFile = "levels/layouts.json";
    // A section's height in tiles and its joining ground row (its top at world y = -4).
    static constexpr int kRows = 18;
    static constexpr int kGroundRow = 14;

    struct Layout {
        std::string theme;
        MapLevelsData data;
        LevelSection tutorial;
    };
    struct Layouts {
        int numberOfSections = 5;
        std::vector<Layout> layouts;
    };

    // A section from a map; `theme` names the art folder (art/levels/<theme>/).
    static LevelSection FromMap(std::shared_ptr<const TiledMap> map, std::string theme);
    // Builds a section's objects under its root (the root at the section's left edge).
    static void Build(GameObject& root, const TiledMap& map, const std::string& theme);
    // Flat ground at the joining height, `columns` wide: before a level's start, around a section
    // played alone.
    static std::shared_ptr<const TiledMap> FlatGround(int columns);
    // Reads the layouts file and every map it names. Every bad file or field is logged, naming it; a
    // layout with a bad map keeps its other sections; nullopt only when the layouts file is unusable.
    static std::optional<Layouts> LoadLayouts(const std::string& file = kLayoutsFile);
};

}  // namespace paso::game
