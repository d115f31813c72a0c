/*
 * Checks that a Tiled JSON map becomes layers and objects in world units, that a malformed map
 * yields one error text instead of a map, and that a tile grid merges into few rectangles. The
 * parser tests start from one valid map text and change it by a single text replacement, so that
 * edit alone decides whether the parse succeeds. Parse gets the text, the name to put in messages
 * and the string that receives the error, while Load gets a path. The grid test is independent and
 * builds its tiles in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/TileGrid.h"
#include "play/TiledMap.h"

namespace paso::game::test {
namespace {

// A 6 × 4 map: ground along the bottom two rows, a gap in columns 2-3, one board, a coin and an enemy.
std::string Map(const std::string& edit = "") {
    // Tile ids run row by row from the top, so index 11 of a layer is row 1, column 5 (1 × 6 + 5).
    // The raw string keeps its line breaks and indentation, so text that an edit searches for has
    // to match them too.
    std::string m = R"({"type":"map","orientation":"orthogonal","infinite":false,"width":6,"height":4,
      "tilewidth":32,"tileheight":32,"tilesets":[{"firstgid":1,"source":"../pradera.tsj"}],
      "properties":[{"name":"width","type":"int","value":6},{"name":"difficulty","type":"int","value":1}],
      "layers":[
        {"type":"tilelayer","name":"ground","width":6,"height":4,"data":[0,0,0,0,0,0, 0,0,0,0,0,3, 1,1,0,0,1,3, 2,2,0,0,2,3]},
        {"type":"tilelayer","name":"platforms","width":6,"height":4,"data":[0,0,0,0,0,0, 0,4,4,4,0,0, 0,0,0,0,0,0, 0,0,0,0,0,0]},
        {"type":"objectgroup","name":"objects","objects":[
          {"id":1,"type":"coin","x":80,"y":16,"point":true},
          {"id":2,"type":"enemy","x":16,"y":64,"point":true,
           "properties":[{"name":"kind","type":"string","value":"Zombie"},{"name":"speed","type":"float","value":5}]},
          {"id":3,"type":"puddle","x":128,"y":48,"width":32,"height":16}]}]})";
    // An edit reads "from|to" and is split at the first bar; nothing after the bar deletes the
    // text. Only the first match is replaced, so "width":6,"height" changes the map's own width
    // and not a layer's.
    if (!edit.empty()) {
        const auto at = edit.find('|');
        const std::string from = edit.substr(0, at), to = edit.substr(at + 1);
        const auto where = m.find(from);
        // An edit that matches nothing would leave the valid map in place and test the wrong
        // thing, so it fails here by name. The check below also keeps replace from throwing on
        // npos.
        EXPECT_NE(where, std::string::npos) << from;
        if (where != std::string::npos) m.replace(where, from.size(), to);
    }
    return m;
}

TEST(TiledMap, ReadsLayersObjectsAndProperties) {
    std::string error;
    const auto map = TiledMap::Parse(Map(), "levels/test.tmj", error);
    ASSERT_TRUE(map.has_value()) << error;
    EXPECT_EQ(map->width, 6);
    // The property holds the number 1, which is read as the enum's Medium.
    EXPECT_EQ(map->difficulty, TileMapDifficulty::Medium);
    EXPECT_EQ(map->ground.At(0, 2), TiledMap::kGrass);
    EXPECT_EQ(map->ground.At(5, 1), TiledMap::kWall);
    EXPECT_EQ(map->platforms.At(2, 1), TiledMap::kPlatform);
    // Row 2 of 4 has two rows from its top edge down to the map's bottom, hence kBottom + 2.
    EXPECT_FLOAT_EQ(map->RowTop(2), TiledMap::kBottom + 2.0f)
        << "the bottom row's bottom is the map's bottom";
    ASSERT_EQ(map->objects.size(), 3u);
    const TiledMap::Object& coin = map->objects[0];
    EXPECT_TRUE(coin.point);
    // 80 px / 32 px per tile = 2.5.
    EXPECT_FLOAT_EQ(coin.x, 2.5f) << "pixels over the tile width are world units";
    // The file measures y down from the top: the map is 4 × 32 = 128 px high, so (128 - 16) / 32 =
    // 3.5 above the bottom.
    EXPECT_FLOAT_EQ(coin.y, TiledMap::kBottom + 3.5f) << "y runs up from the map's bottom";
    const TiledMap::Object& enemy = map->objects[1];
    EXPECT_EQ(enemy.String("kind"), "Zombie");
    EXPECT_FLOAT_EQ(enemy.Number("speed", 0), 5.0f);
    EXPECT_FLOAT_EQ(enemy.Number("walkRange", 9.0f), 9.0f) << "an unset property keeps the default";
    const TiledMap::Object& puddle = map->objects[2];
    EXPECT_FLOAT_EQ(puddle.x, 4.0f);
    EXPECT_FLOAT_EQ(puddle.width, 1.0f);
    // The file gives the top edge at 48 px; adding the height of 16 puts the bottom edge at 64,
    // and (128 - 64) / 32 = 2.
    EXPECT_FLOAT_EQ(puddle.y, TiledMap::kBottom + 2.0f) << "a rectangle's y is its bottom edge";
}

// A bad map is one error naming the file and the field, whatever is wrong with it; nothing throws.
TEST(TiledMap, BadMapsNameTheFileAndTheField) {
    // `edit` has the form Map() takes; `field` is a part of the expected message, not the whole of
    // it.
    struct Case {
        const char* edit;
        const char* field;
    };
    // The cases go from broken syntax through map fields and tile data to objects. A tile id can
    // be known and still be wrong for its layer: id 1 is fine as ground but is refused at data[7]
    // of the platforms. Dropping the first two rows of the ground leaves 12 of 6 × 4 = 24 ids. A
    // coin at x 900 would stand at 900 / 32, about 28 tiles along a map 6 wide.
    const Case cases[] = {
        {R"({"type":"map"|{"type":"map",)", "(text): not JSON"},
        {R"("width":6,"height"|"width":0,"height")", ": width: expected a whole number"},
        {R"({"name":"width","type":"int","value":6}|{"name":"width","type":"int","value":7})",
         "properties.width: says 7 but the map is 6 tiles wide"},
        {R"({"name":"width","type":"int","value":6},|)", "properties.width"},
        {R"("value":1}]|"value":5}])", "properties.difficulty"},
        {R"("infinite":false|"infinite":true)", "infinite"},
        {R"("name":"platforms"|"name":"Platforms")", "layers[1].name: unknown tilelayer \"Platforms\""},
        {R"("data":[0,0,0,0,0,0, 0,0,0,0,0,3|"data":[0,0,0,0,0,0, 0,0,0,0,0,9)",
         "layers[0].data[11]: tile 9"},
        {R"("data":[0,0,0,0,0,0, 0,4,4|"data":[0,0,0,0,0,0, 0,1,4)", "layers[1].data[7]"},
        {R"("data":[0,0,0,0,0,0, 0,0,0,0,0,3, |"data":[)", "layers[0].data: expected 24 tile ids, found 12"},
        {R"("name":"ground","width":6,"height":4,"data":[0,0,0,0,0,0, 0,0,0,0,0,3, 1,1,0,0,1,3, 2,2,0,0,2,3]|"name":"ground","width":6,"height":4,"data":"AAAA")",
         "layers[0].data: expected a list of tile ids (save the layer as CSV"},
        {R"("type":"coin"|"type":"coins")", "layers[2].objects[0].type: unknown object type \"coins\""},
        {R"("type":"coin"|"type":"")", "layers[2].objects[0].type: names nothing"},
        {R"({"name":"kind","type":"string","value":"Zombie"},|)", "objects[1].properties.kind: is missing"},
        {R"("value":"Zombie"|"value":"Dragon")",
         "objects[1].properties.kind: \"Dragon\" is none of Zombie, Bug, Koopa"},
        {R"({"name":"speed","type":"float","value":5}|{"name":"sped","type":"float","value":5})",
         "objects[1].properties.sped: \"enemy\" has no such property"},
        {R"({"name":"speed","type":"float","value":5}|{"name":"speed","type":"string","value":"5"})",
         "objects[1].properties.speed: expected a number"},
        {R"("x":80,"y":16|"x":900,"y":16)", "objects[0]: \"coin\" lies outside the map"},
        {R"("x":80,"y":16|"y":16)", "objects[0].x: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        std::string error;
        // The text is passed in directly, so the path serves only as the name the message must
        // carry.
        const auto map = TiledMap::Parse(Map(c.edit), "levels/pradera/easy_1.tmj", error);
        EXPECT_FALSE(map.has_value());
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // check.
        EXPECT_EQ(error.rfind("levels/pradera/easy_1.tmj: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

// Tiled's "class" (what 1.9 wrote instead of "type") names the object too, and the flip bits of a
// tile id are not part of it.
TEST(TiledMap, ReadsTiledVariants) {
    std::string error;
    const auto map = TiledMap::Parse(Map(R"("type":"coin"|"class":"coin")"), "m.tmj", error);
    ASSERT_TRUE(map.has_value()) << error;
    EXPECT_EQ(map->objects[0].type, "coin");
    // 2147483649 is 2^31 + 1: the highest flip bit set on tile 1. It does not fit a signed 32-bit
    // integer, so it has to be read wider and stripped of the bit before it can equal kGrass.
    const auto flipped = TiledMap::Parse(Map(R"(1,1,0,0,1,3|2147483649,1,0,0,1,3)"), "m.tmj", error);
    ASSERT_TRUE(flipped.has_value()) << error;
    EXPECT_EQ(flipped->ground.At(0, 2), TiledMap::kGrass);
}

TEST(TiledMap, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(TiledMap::Load("levels/none.tmj", error).has_value());
    // The whole message is compared here, so its wording is fixed along with the path in front.
    EXPECT_EQ(error, "levels/none.tmj: cannot be read");
}

// Merging keeps every tile covered exactly once, makes a floor one rectangle across its run (a seam
// would catch a sliding body) and keeps tiles that must not join apart.
TEST(TileGrid, MergesRunsIntoFewRectangles) {
    // 1 = floor, 2 = wall standing on it.
    const TileGrid grid(6, 3,
                        {0, 0, 0, 0, 2, 0,  //
                         0, 0, 0, 0, 2, 0,  //
                         1, 1, 1, 0, 1, 1});
    // The first function passed to Merge tells which tiles count at all, the second which two ids
    // may share a rectangle. Id 0 is empty.
    const auto solid = [](std::int32_t id) { return id != 0; };
    const auto rects = grid.Merge(solid, [](std::int32_t a, std::int32_t b) { return a == b; });
    // One rectangle for the wall, one for the floor in columns 0-2 and one for the floor in
    // columns 4-5.
    ASSERT_EQ(rects.size(), 3u);
    // Counts how many rectangles cover each of the 6 × 3 cells.
    std::vector<int> covered(18, 0);
    for (const TileGrid::Rect& r : rects) {
        for (int row = r.row; row < r.row + r.rows; ++row) {
            for (int c = r.column; c < r.column + r.columns; ++c)
                covered[static_cast<std::size_t>(row * 6 + c)]++;
        }
    }
    // A filled cell must count exactly 1 and an empty one 0, which catches overlaps, holes and
    // rectangles reaching into the gap alike.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(covered[static_cast<std::size_t>(i)], grid.At(i % 6, i / 6) ? 1 : 0) << i;
    EXPECT_EQ(rects[0].row, 0);
    EXPECT_EQ(rects[0].rows, 2) << "the wall's two rows are one rectangle";
    // Now floor and wall may join as well, and the count must still be three.
    const auto all = grid.Merge(solid, [](std::int32_t, std::int32_t) { return true; });
    EXPECT_EQ(all.size(), 3u) << "the run right of the gap stays one rectangle under the wall";
}

}  // namespace
}  // namespace paso::game::test
