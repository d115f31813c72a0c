/*
 * Loads a layouts file and the maps it names, and turns the maps into sections of a level. Loading
 * creates no game objects: FromMap only packs a map and a theme into the section's build function,
 * and Build runs when that function is called with a root. Build then fills the root in passes:
 * merged boxes for the ground, sprites for its tiles, one-way boards, and last the map's objects.
 * Positions are local to the root and one tile is one unit, so a section can be placed anywhere by
 * moving its root.
 */
#include "scenes/LevelSectionBuilder.h"

#include <sstream>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/JsonDocument.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/Enemy.h"
#include "play/TilemapData.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/EnemyBuilder.h"
#include "scenes/LevelProps.h"
#include "shell/PopUpSettings.h"

namespace paso::game {

namespace {

// Ground friction for enemies' feet; walls have none, so that a body pressed to one slides down it.
constexpr float kGroundFriction = 0.4f;
// The solid part of a one-way platform tile, from its top.
constexpr float kPlatformThickness = 0.5f;
constexpr float kDefaultPuddleFriction = 2.0f;
// Tiles are scaled about their bottom-left pivot, so the extra 5% spills to the right and upwards,
// over the neighbours on those sides.
constexpr float kTileOverlap = 1.05f;

// An id without a case of its own gets the platform picture, so a new kind of tile shows as a
// platform until it is added here.
const char* TileArt(std::int32_t id) {
    switch (id) {
        case TiledMap::kGrass:
            return "grass.svg";
        case TiledMap::kDirt:
            return "dirt.svg";
        case TiledMap::kWall:
            return "wall.svg";
        default:
            return "platform.svg";
    }
}

// The rectangle's tiles, one sprite each: the renderer copies an upright unscaled picture fastest
// and exactly, where a picture repeated across one large sprite drops some of its repeats.
void AddTiles(Engine& engine, Transform& parent, const std::string& theme, std::int32_t id, int left,
              int bottom, int width, int height, int order) {
    // Theme "pradera" with a grass tile gives "art/levels/pradera/grass.svg".
    Sprite sprite{"art/levels/" + theme + "/" + TileArt(id)};
    sprite.pixelsPerUnit = 100.0f;
    // With the pivot in the bottom-left corner, the tile at column 3 covers x from 3 to 4 with no
    // half-tile shift.
    sprite.pivot = {0, 0};
    for (int y = bottom; y < bottom + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            GameObject& o = engine.CreateObject("Tile", &parent);
            o.transform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
            // A few pixels of overlap: the soft edges of neighbouring pictures leave no seam between them.
            o.transform().SetLocalScale({kTileOverlap, kTileOverlap, 1});
            auto& renderer = o.AddComponent<SpriteRenderer>();
            renderer.sprite = sprite;
            renderer.sortingOrder = order;
        }
    }
}

// One sentence for each line of the text. Blank lines are dropped, so a text with nothing else
// gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// A missing or unknown kind becomes a Bug instead of failing.
EnemyType KindOf(const std::string& kind) {
    if (kind == "Zombie") return EnemyType::Zombie;
    if (kind == "Koopa") return EnemyType::Koopa;
    return EnemyType::Bug;
}

// The top of the ground under a point of the map, or the map's bottom over a gap.
float GroundBelow(const TiledMap& map, float x, float y) {
    // The cast drops the fraction: x = 7.5 looks in column 7, and a point exactly on a tile's edge
    // at 8.0 looks in column 8.
    const int column = static_cast<int>(x);
    for (int row = 0; row < map.rows; ++row) {
        // Rows run from the top down, so the first filled tile not above the point is the surface
        // under it. The 0.01 keeps a point lying exactly on a surface from missing that row
        // through rounding. One-way platforms are not searched, so a prop drawn over one lands on
        // the ground below.
        if (map.RowTop(row) > y + 0.01f) continue;
        if (map.ground.At(column, row) != 0) return map.RowTop(row);
    }
    return TiledMap::kBottom;
}

// "levels/pradera/start.tmj" → "pradera-start": an object name without the path's slashes.
std::string SectionName(const TiledMap& map) {
    // A map without a folder, such as the "flat" one of FlatGround, is named "-flat".
    const std::filesystem::path file(map.file);
    return file.parent_path().filename().string() + "-" + file.stem().string();
}

// An object whose type has no branch here is passed over without a message.
void AddObject(Engine& engine, Transform& root, const TiledMap& map, const TiledMap::Object& o) {
    // A prop that stands (bush, chest, sign) stands on the ground under its point.
    const float ground = GroundBelow(map, o.CenterX(), o.y + 0.01f);
    if (o.type == "coin") {
        // A coin hangs where it was drawn, at the middle of its box, and does not drop to the
        // ground.
        LevelProps::AddCoin(engine, &root, {o.CenterX(), o.y + o.height * 0.5f});
    } else if (o.type == "puddle") {
        // A point has no width of its own, so a puddle drawn as one gets 4 tiles: with its centre
        // at 10 it runs from 8 to 12.
        const float width = o.point ? 4.0f : o.width;
        LevelProps::AddPuddle(engine, &root, o.CenterX() - width * 0.5f, o.CenterX() + width * 0.5f, ground,
                              o.Number("friction", kDefaultPuddleFriction));
    } else if (o.type == "bush") {
        LevelProps::AddBush(engine, &root, o.CenterX(), ground);
    } else if (o.type == "dialog") {
        // One-button play has no attack button: a hint about it says what the avatar does instead.
        const std::string oneButton = o.String("oneButtonText");
        // The setting is read while the section is built, so a sign that already stands keeps the
        // text it was given.
        const bool inOneButton = SettingsStore::GetInt(PopUpSettings::kOneButtonKey, 0) == 1;
        LevelProps::AddSign(engine, &root, o.CenterX(), ground,
                            Lines(inOneButton && !oneButton.empty() ? oneButton : o.String("text")),
                            SectionName(map) + "-hint-" + std::to_string(o.id));
    } else if (o.type == "chest") {
        LevelProps::AddChest(engine, &root, o.CenterX(), ground);
    } else if (o.type == "enemy") {
        const EnemyType kind = KindOf(o.String("kind"));
        // The defaults depend on both the kind and whether it shoots, so these two are read first;
        // the properties below then replace single values, each falling back to the default
        // already in the tuning.
        EnemyBuilder::Tuning t = EnemyBuilder::Defaults(kind, o.Bool("shoots", false));
        t.speed = o.Number("speed", t.speed);
        t.walkRange = o.Number("walkRange", t.walkRange);
        t.visionDistance = o.Number("visionDistance", t.visionDistance);
        t.aimDistance = o.Number("aimDistance", t.aimDistance);
        t.stuntTime = o.Number("stuntTime", t.stuntTime);
        t.attackForce = o.Number("attackForce", t.attackForce);
        t.attackEnergyGained = o.Number("attackEnergyGained", t.attackEnergyGained);
        t.fireMin = o.Number("fireMin", t.fireMin);
        t.fireMax = o.Number("fireMax", t.fireMax);
        // The position is the enemy's middle. With ground at -4 and a half height of 0.5 it is
        // placed at -3.5, its feet on the surface.
        Enemy& enemy = EnemyBuilder::Create(engine, root, kind,
                                            {o.CenterX(), ground + EnemyBuilder::HalfHeight(kind), 0}, t);
        // Named after its kind and its object's id, so every enemy of a section has a path of its own.
        enemy.gameObject().SetName(o.String("kind") + std::to_string(o.id));
    }
}

}  // namespace

// The width, difficulty and name are copied out before the map is moved into the build function;
// after that move the `map` parameter is empty.
LevelSection LevelSectionBuilder::FromMap(std::shared_ptr<const TiledMap> map, std::string theme) {
    LevelSection section;
    section.tilemapWidth = map->width;
    section.difficulty = map->difficulty;
    section.tilemap.name = SectionName(*map);
    // The function shares ownership of the map and has its own copy of the theme, so it can run
    // long after loading, and more than once.
    section.tilemap.build = [map = std::move(map), theme = std::move(theme)](GameObject& root) {
        Build(root, *map, theme);
    };
    return section;
}

void LevelSectionBuilder::Build(GameObject& root, const TiledMap& map, const std::string& theme) {
    Engine& engine = root.engine();
    auto& data = root.AddComponent<TilemapData>();
    data.tilemapWidth = map.width;
    data.difficulty = map.difficulty;

    // Colliders: as few boxes as the ground allows, walls apart for their lack of friction.
    const auto isWall = [](std::int32_t id) { return id == TiledMap::kWall; };
    // Grass and dirt merge into one box because only the wall test has to agree.
    for (const TileGrid::Rect& r :
         map.ground.Merge([](std::int32_t id) { return id != 0; },
                          [&](std::int32_t a, std::int32_t b) { return isWall(a) == isWall(b); })) {
        // A merged rectangle is wall throughout or not at all, so its first tile answers for the
        // whole box.
        const bool wall = isWall(map.ground.At(r.column, r.row));
        GameObject& o = engine.CreateObject(wall ? "Wall" : "Ground", &root.transform());
        o.SetLayer(AvatarBuilder::kPlatformLayer);
        // r.row is the highest row of the rectangle and the collider is placed by its centre. A
        // block of 4 columns and 4 rows at column 3, row 14 has its top at -4, so its centre is
        // (5, -6).
        const float top = map.RowTop(r.row), height = static_cast<float>(r.rows);
        o.transform().SetLocalPosition(
            {static_cast<float>(r.column) + static_cast<float>(r.columns) * 0.5f, top - height * 0.5f, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize({static_cast<float>(r.columns), height});
        box.SetFriction(wall ? 0.0f : kGroundFriction);
    }
    // Drawing: the tiles as placed.
    GameObject& art = engine.CreateObject("Art", &root.transform());
    // A second merge, this time by equal ids, because AddTiles draws a rectangle with a single
    // picture.
    for (const TileGrid::Rect& r : map.ground.Merge([](std::int32_t id) { return id != 0; },
                                                    [](std::int32_t a, std::int32_t b) { return a == b; })) {
        const std::int32_t id = map.ground.At(r.column, r.row);
        // Four rows with their top at -4 start at y = -8. Grass is drawn one order above the rest,
        // so the overlap of the dirt below it does not cover its lower edge.
        AddTiles(engine, art.transform(), theme, id, r.column, static_cast<int>(map.RowTop(r.row)) - r.rows,
                 r.columns, r.rows, id == TiledMap::kGrass ? 1 : 0);
    }
    // One-way platforms: each row of platform tiles is one board.
    for (const TileGrid::Rect& r : map.platforms.Merge([](std::int32_t id) { return id != 0; },
                                                       [](std::int32_t, std::int32_t) { return true; })) {
        // The merge may join rows that lie on top of each other. They are split again here, so
        // that each row has a surface of its own to land on.
        for (int row = r.row; row < r.row + r.rows; ++row) {
            const float top = map.RowTop(row), width = static_cast<float>(r.columns);
            GameObject& o = engine.CreateObject("FloatPlatform", &root.transform());
            o.SetLayer(AvatarBuilder::kFloatPlatformLayer);
            o.transform().SetLocalPosition(
                {static_cast<float>(r.column) + width * 0.5f, top - kPlatformThickness * 0.5f, 0});
            auto& box = o.AddComponent<BoxCollider2D>();
            box.SetSize({width, kPlatformThickness});
            box.SetOneWay(true);
            AddTiles(engine, art.transform(), theme, TiledMap::kPlatform, r.column, static_cast<int>(top) - 1,
                     r.columns, 1, 2);
        }
    }
    for (const TiledMap::Object& o : map.objects) AddObject(engine, root.transform(), map, o);
}

// Rows 0 to 13 stay empty, row 14 is grass and rows 15 to 17 are dirt. No objects or platforms are
// added.
std::shared_ptr<const TiledMap> LevelSectionBuilder::FlatGround(int columns) {
    auto flat = std::make_shared<TiledMap>();
    flat->file = "flat";
    flat->columns = flat->width = columns;
    flat->rows = kRows;
    std::vector<std::int32_t> ids;
    for (int row = 0; row < kRows; ++row) {
        const std::int32_t id = row < kGroundRow ? 0 : row == kGroundRow ? TiledMap::kGrass : TiledMap::kDirt;
        ids.insert(ids.end(), static_cast<std::size_t>(columns), id);
    }
    flat->ground = TileGrid(columns, kRows, std::move(ids));
    return flat;
}

// Gives up with nullopt on an unreadable or malformed file, a bad theme, a missing pool list, or a
// start, end or tutorial map that does not load. Only a bad map in the pool is skipped.
std::optional<LevelSectionBuilder::Layouts> LevelSectionBuilder::LoadLayouts(const std::string& file) {
    const auto text = Files::ReadAll(Files::AssetsFolder() / file);
    if (!text) {
        Log::Error(file + ": cannot be read");
        return std::nullopt;
    }
    std::string error;
    const auto doc = JsonDocument::Parse(*text, error);
    if (!doc) {
        Log::Error(file + ": not JSON: " + error);
        return std::nullopt;
    }
    const JsonValue root = doc->Root();
    const auto list = root.Find("layouts");
    if (!list || !list->IsArray() || list->Size() == 0) {
        Log::Error(file + ": layouts: expected a list of layouts");
        return std::nullopt;
    }
    Layouts out;
    // The field may be left out, which keeps the default of Layouts; a value that is present but
    // unusable ends the load.
    if (const auto n = root.Find("numberOfSections")) {
        const auto v = n->AsInt64();
        if (!v || *v < 1) {
            Log::Error(file + ": numberOfSections: expected a whole number above 0");
            return std::nullopt;
        }
        out.numberOfSections = static_cast<int>(*v);
    }
    // Map names are relative to the layouts file: with "levels/layouts.json", the name
    // "pradera/start.tmj" is read from "levels/pradera/start.tmj".
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const JsonValue entry = list->At(i);
        const std::string at = file + ": layouts[" + std::to_string(i) + "]";
        Layout layout;
        layout.theme = entry.Find("theme") ? entry.Find("theme")->AsString().value_or("") : "";
        // The theme becomes one folder name in the tiles' path, so separators and dots are
        // refused. A missing theme or one that is not a string reads as empty and ends here too.
        if (layout.theme.empty() || layout.theme.find_first_of("/\\.") != std::string::npos) {
            Log::Error(at + ".theme: expected the name of a folder of art/levels");
            return std::nullopt;
        }
        // Uses layout.theme by reference, so the theme has to be set and checked before the first
        // call. It logs its own failures, and callers need not do so again.
        const auto load = [&](std::string key, const JsonValue& value) -> std::optional<LevelSection> {
            const auto name = value.AsString();
            if (!name || name->empty() || name->find("..") != std::string::npos) {
                Log::Error(at + "." + key.append(": expected a map file of the levels folder"));
                return std::nullopt;
            }
            std::string mapError;
            auto map = TiledMap::Load(folder / *name, mapError);
            if (!map) {
                Log::Error(mapError);
                return std::nullopt;
            }
            return FromMap(std::make_shared<const TiledMap>(std::move(*map)), layout.theme);
        };
        for (const char* key : {"start", "end", "tutorial"}) {
            const auto value = entry.Find(key);
            auto section = value ? load(key, *value) : std::nullopt;
            if (!section) {
                // Only an absent key is logged here; a map that failed has been reported by load.
                if (!value) Log::Error(at + "." + key + ": is missing");
                return std::nullopt;
            }
            LevelSection& slot = std::string(key) == "start" ? layout.data.startTileMap
                                 : std::string(key) == "end" ? layout.data.endTileMap
                                                             : layout.tutorial;
            slot = std::move(*section);
        }
        const auto pool = entry.Find("tileMaps");
        if (!pool || !pool->IsArray()) {
            Log::Error(at + ".tileMaps: expected a list of map files");
            return std::nullopt;
        }
        for (std::size_t k = 0; k < pool->Size(); ++k) {
            // A map that fails is left out and the rest keep their order, so the pool can end up
            // shorter than the list, or empty.
            if (auto section = load("tileMaps[" + std::to_string(k) + "]", pool->At(k)))
                layout.data.tileMaps.push_back(std::move(*section));
        }
        out.layouts.push_back(std::move(layout));
    }
    return out;
}

}  // namespace paso::game
