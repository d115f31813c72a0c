/*
 * Reads the map layouts from JSON and accepts them only as a whole: the first broken rule puts a
 * message in the error text and yields no layouts. Load fetches the text and Parse checks the read
 * result, then the version, then each map in file order. Callers can therefore rely on matching
 * ids, a full set of capsules and a positive walking speed. RoadTo works on a layout afterwards
 * and turns its capsules and bends into one list of points.
 */
#include "worldmap/MapLayoutFile.h"

#include "platform/Files.h"
#include "platform/Json.h"
#include "worldmap/MapLevel.h"

namespace paso::game {

std::optional<std::vector<MapLayoutFile::Layout>> MapLayoutFile::Load(const std::filesystem::path& assets,
                                                                      std::string& error) {
    const std::optional<std::string> text = Files::ReadAll(assets / kFileName);
    if (!text) {
        error = std::string(kFileName) + ": cannot be read";
        return std::nullopt;
    }
    return Parse(*text, error);
}

std::optional<std::vector<MapLayoutFile::Layout>> MapLayoutFile::Parse(std::string_view text,
                                                                       std::string& error) {
    Contents contents;
    const JsonReadResult read = Json::Read(text, contents);
    const std::string file = kFileName;
    if (!read.ok) {
        error = file + ": " + read.error;
        return std::nullopt;
    }
    // A field of the wrong type leaves the read ok and shows up only as a warning, so it has to be
    // refused here; the first one is named.
    if (!read.warnings.empty()) {
        error = file + ": " + read.warnings.front() + " has the wrong type";
        return std::nullopt;
    }
    if (contents.version != kVersion) {
        error =
            file + ": version " + std::to_string(contents.version) + " is not " + std::to_string(kVersion);
        return std::nullopt;
    }
    if (contents.maps.empty()) {
        error = file + ": maps is empty";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < contents.maps.size(); ++i) {
        const Layout& map = contents.maps[i];
        const std::string where = file + ": maps[" + std::to_string(i) + "]";
        // The id must equal the index, so a layout can be found by using its id as an index: the
        // third map must carry id 2.
        if (map.id != static_cast<int>(i)) {
            error = where + ".id is " + std::to_string(map.id) + ", not its place " + std::to_string(i);
            return std::nullopt;
        }
        if (map.capsules.size() != MapLevel::kCapsulesPerMap) {
            error = where + ".capsules has " + std::to_string(map.capsules.size()) + " capsules, not " +
                    std::to_string(MapLevel::kCapsulesPerMap);
            return std::nullopt;
        }
        for (const auto& [field, value] :
             {std::pair{"background", &map.background}, std::pair{"bossName", &map.bossName},
              std::pair{"bossScene", &map.bossScene}, std::pair{"bossSprite", &map.bossSprite},
              std::pair{"bossHead", &map.bossHead}}) {
            if (value->empty()) {
                error = where + "." + field + " is empty";
                return std::nullopt;
            }
        }
        // Written as a negation so that NaN is refused along with zero and negative speeds.
        if (!(map.walkSpeed > 0.0f)) {
            error = where + ".walkSpeed is not above 0";
            return std::nullopt;
        }
    }
    return std::move(contents.maps);
}

// For index 0 with two bends the result is entry, bend, bend, capsule; for index 3 it starts at
// capsule 2. A valid index gives at least two points, one out of range gives none.
std::vector<MapLayoutFile::MapPoint> MapLayoutFile::RoadTo(const Layout& layout, std::size_t index) {
    std::vector<MapPoint> road;
    if (index >= layout.capsules.size()) return road;
    road.push_back(index == 0 ? layout.entry : layout.capsules[index - 1].at);
    for (const MapPoint& bend : layout.capsules[index].road) road.push_back(bend);
    road.push_back(layout.capsules[index].at);
    return road;
}

}  // namespace paso::game
