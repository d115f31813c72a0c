// The shipped map layouts and the rules their file is checked against.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Files.h"
#include "worldmap/MapLayoutFile.h"

namespace paso::game::test {
namespace {

// Three maps, ten capsules each, the bosses in order; every capsule lies inside the 4:3 middle of
// the view and under the top bar, so it can be tapped on every window shape, and every road has at
// least two points (one to walk from, one to arrive at).
TEST(MapLayouts, TheShippedLayoutsKeepTheRules) {
    std::string error;
    const auto layouts = MapLayoutFile::Load(Files::AssetsFolder(), error);
    ASSERT_TRUE(layouts) << error;
    ASSERT_EQ(layouts->size(), 3u);
    const char* bosses[] = {"Vivired", "Rodiri", "Zorariz"};
    for (std::size_t m = 0; m < layouts->size(); ++m) {
        const MapLayoutFile::Layout& map = (*layouts)[m];
        SCOPED_TRACE(map.name);
        EXPECT_EQ(map.bossName, bosses[m]);
        EXPECT_EQ(map.bossScene, std::string(bosses[m]) + "BossScreen");
        EXPECT_FALSE(map.theme.empty());
        for (const std::string& art : {map.background, map.bossSprite, map.bossHead})
            EXPECT_TRUE(Files::Exists(Files::AssetsFolder() / art)) << art;
        for (std::size_t i = 0; i < map.capsules.size(); ++i) {
            const auto& at = map.capsules[i].at;
            EXPECT_LE(std::fabs(at.x), 7.2f - 0.7f) << "capsule " << i + 1;
            EXPECT_LE(at.y, 5.4f - 1.7f - 1.2f) << "capsule " << i + 1 << " under the top bar";
            EXPECT_GE(at.y, -5.4f + 0.6f) << "capsule " << i + 1;
            EXPECT_GE(map.capsules[i].energyNeed, 1);
            const auto road = MapLayoutFile::RoadTo(map, i);
            ASSERT_GE(road.size(), 2u);
            EXPECT_FLOAT_EQ(road.back().x, at.x);
            EXPECT_FLOAT_EQ(road.back().y, at.y);
        }
        EXPECT_LT(map.entry.x, -9.6f) << "the avatar enters from outside the view";
    }
}

// A file that breaks a rule is refused with the file and the field named.
TEST(MapLayouts, ABrokenFileNamesTheField) {
    const std::string capsule = R"({"at":{"x":0,"y":0},"energyNeed":1,"road":[]})";
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += (i ? "," : "") + capsule;
    const auto map = [&](const std::string& id, const std::string& capsules, const std::string& boss) {
        return R"({"id":)" + id + R"(,"theme":"t","name":"n","background":"b.svg","bossName":")" + boss +
               R"(","bossScene":"S","bossSprite":"s.svg","bossHead":"h.svg","capsules":[)" + capsules + "]}";
    };
    const struct {
        std::string name, text, error;
    } cases[] = {
        {"not JSON", "{", "worldmap/maps.json: "},
        {"an old version", R"({"version":2,"maps":[)" + map("0", ten, "B") + "]}", "version 2 is not 1"},
        {"nine capsules", R"({"version":1,"maps":[)" + map("0", ten.substr(capsule.size() + 1), "B") + "]}",
         "maps[0].capsules has 9 capsules, not 10"},
        {"an id out of place", R"({"version":1,"maps":[)" + map("1", ten, "B") + "]}", "maps[0].id is 1"},
        {"no boss", R"({"version":1,"maps":[)" + map("0", ten, "") + "]}", "maps[0].bossName is empty"},
        {"a wrong type", R"({"version":1,"maps":[)" + map("\"zero\"", ten, "B") + "]}", "maps[0].id"},
        {"no maps", R"({"version":1,"maps":[]})", "maps is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(MapLayoutFile::Parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(MapLayoutFile::Parse(R"({"version":1,"maps":[)" + map("0", ten, "B") + "]}", error)) << error;
}

}  // namespace
}  // namespace paso::game::test
