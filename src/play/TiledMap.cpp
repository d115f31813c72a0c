/*
 * Turns a Tiled JSON map into a TiledMap, or into no value and one message naming the file and the
 * field at fault. Load reads the asset and hands its text to Parse, which runs a Reader: sizes and
 * format first, then the map's own properties, then the layers in file order. That order matters,
 * because layers and objects are measured against the columns and rows already stored in the map.
 * The first failure ends the reading.
 */
#include "play/TiledMap.h"

#include <array>
#include <cmath>

#include "platform/Files.h"
#include "platform/JsonDocument.h"

namespace paso::game {

namespace {

// Each kind stands for one alternative of TiledMap::Value: double, std::string or bool.
enum class Kind { Number, String, Bool };

// The kind is compared with the value as Properties stored it, not with the type name written in
// the file.
struct PropertyRule {
    std::string_view name;
    Kind kind;
    bool required;
};

// An empty property list means that objects of this type may carry none.
struct TypeRule {
    std::string_view type;
    std::vector<PropertyRule> properties;
};

// What each object type may carry: a property of another name is an error (it would be a typo
// that silently keeps the default).
const std::vector<TypeRule>& TypeRules() {
    // Built on the first call and kept, so the rule pointers taken in Objects stay valid.
    static const std::vector<TypeRule> rules = {
        {"coin", {}},
        {"puddle", {{"friction", Kind::Number, false}}},
        {"bush", {}},
        {"dialog", {{"text", Kind::String, true}, {"oneButtonText", Kind::String, false}}},
        {"chest", {}},
        {"enemy",
         {{"kind", Kind::String, true},
          {"shoots", Kind::Bool, false},
          {"speed", Kind::Number, false},
          {"walkRange", Kind::Number, false},
          {"visionDistance", Kind::Number, false},
          {"aimDistance", Kind::Number, false},
          {"stuntTime", Kind::Number, false},
          {"attackForce", Kind::Number, false},
          {"attackEnergyGained", Kind::Number, false},
          {"fireMin", Kind::Number, false},
          {"fireMax", Kind::Number, false}}},
    };
    return rules;
}

// Matching is case sensitive, and Kinds puts this list into the message for an enemy of another
// kind.
constexpr std::array<std::string_view, 3> kEnemyKinds = {"Zombie", "Bug", "Koopa"};
// Tiled keeps the flip and rotation flags in the top bits of a tile id.
constexpr std::uint32_t kFlipBits = 0xF0000000u;
// The highest tile number accepted within the tileset, counted from 1.
constexpr std::int64_t kTilesInSet = 4;

std::string Kinds() {
    std::string out;
    for (std::string_view k : kEnemyKinds) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// Reads map text into a TiledMap; each failure stores one message naming the field.
class Reader {
public:
    // Both strings are held by reference and must outlive the Reader; Parse meets this by using it
    // as a temporary within one expression.
    Reader(const std::string& file, std::string& error) : file_(file), error_(error) {}

    // The result is false in every case, so a check can store its message and leave in one
    // statement. Read returns an optional and therefore adds its own nullopt.
    bool Fail(const std::string& field, const std::string& what) {
        error_ = file_ + ": " + field + ": " + what;
        return false;
    }

    // The field argument is a prefix that brings its own dot, or is empty for the map itself. On
    // failure the output keeps its old value. The upper limit keeps the cast to int in range.
    bool PositiveInt(const JsonValue& object, std::string_view key, const std::string& field, int& out) {
        const auto v = object.Find(key);
        const auto n = v ? v->AsInt64() : std::nullopt;
        if (!n || *n <= 0 || *n > 100000)
            return Fail(field + std::string(key), "expected a whole number above 0");
        out = static_cast<int>(*n);
        return true;
    }

    // Tiled's list of {name, type, value}.
    bool Properties(const JsonValue& owner, const std::string& field,
                    std::map<std::string, TiledMap::Value, std::less<>>& out) {
        // A missing list is valid and adds nothing; required properties are enforced later, by
        // CheckProperties for objects and by MapProperties for the map.
        const auto list = owner.Find("properties");
        if (!list) return true;
        if (!list->IsArray()) return Fail(field + "properties", "expected a list");
        for (std::size_t i = 0; i < list->Size(); ++i) {
            const JsonValue p = list->At(i);
            const std::string at = field + "properties[" + std::to_string(i) + "]";
            const auto name = p.Find("name") ? p.Find("name")->AsString() : std::nullopt;
            if (!name || name->empty()) return Fail(at + ".name", "expected a name");
            const auto type =
                p.Find("type") ? p.Find("type")->AsString() : std::optional<std::string>("string");
            const auto value = p.Find("value");
            if (!value) return Fail(field + "properties." + *name, "has no value");
            if (*type == "bool") {
                if (!value->AsBool()) return Fail(field + "properties." + *name, "expected true or false");
                // Assigning by name means that a property listed twice keeps its last value.
                out[*name] = *value->AsBool();
            } else if (*type == "int" || *type == "float" || *type == "object") {
                // The three numeric types share the double alternative, so Kind::Number covers
                // them all. Infinity and NaN stop here, before MapProperties casts a number to
                // int.
                const auto n = value->AsNumber();
                if (!n || !std::isfinite(*n)) return Fail(field + "properties." + *name, "expected a number");
                out[*name] = *n;
            } else {
                // Other types, such as string, color or file, are kept as text.
                const auto s = value->AsString();
                if (!s) return Fail(field + "properties." + *name, "expected a text");
                out[*name] = *s;
            }
        }
        return true;
    }

    // Reads one layer into a grid, with first as the tile id at which the tileset starts and
    // platforms choosing which tiles are permitted. The output is assigned only after every cell
    // has passed, so a failure leaves it as it was.
    bool TileLayer(const JsonValue& layer, const std::string& field, const TiledMap& map, std::int32_t first,
                   bool platforms, TileGrid& out) {
        int w = 0, h = 0;
        if (!PositiveInt(layer, "width", field + ".", w) || !PositiveInt(layer, "height", field + ".", h))
            return false;
        // Every layer must have the map's size, so that the same position in two layers is the
        // same cell.
        if (w != map.columns || h != map.rows)
            return Fail(field, "is " + std::to_string(w) + " × " + std::to_string(h) + " tiles, the map " +
                                   std::to_string(map.columns) + " × " + std::to_string(map.rows));
        const auto data = layer.Find("data");
        if (!data || !data->IsArray())
            return Fail(field + ".data", "expected a list of tile ids (save the layer as CSV, not Base64)");
        if (data->Size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
            return Fail(field + ".data", "expected " + std::to_string(w * h) + " tile ids, found " +
                                             std::to_string(data->Size()));
        std::vector<std::int32_t> ids(data->Size(), 0);
        for (std::size_t i = 0; i < data->Size(); ++i) {
            // Read as unsigned because a flag can occupy the topmost bit: a horizontally flipped
            // tile carries 0x80000000, which a signed 32-bit number cannot hold.
            const auto gid = data->At(i).AsUInt64();
            if (!gid || *gid > 0xFFFFFFFFu)
                return Fail(field + ".data[" + std::to_string(i) + "]", "expected a tile id");
            // Dropping the flags makes a flipped tile count as the plain one: 0x80000003 becomes
            // 3.
            const std::int64_t bare =
                static_cast<std::int64_t>(*gid & ~static_cast<std::uint64_t>(kFlipBits));
            // Tiled writes 0 for an empty cell, and the list was filled with 0 beforehand.
            if (bare == 0) continue;
            // Converts the map's tile id to a number counted from 1 within the tileset. With first
            // at 5, tile 7 becomes 3, while tile 4 becomes 0 and is refused below.
            const std::int64_t id = bare - first + 1;
            const bool fits =
                platforms ? id == TiledMap::kPlatform : id >= TiledMap::kGrass && id <= TiledMap::kWall;
            if (id < 1 || id > kTilesInSet || !fits)
                return Fail(
                    field + ".data[" + std::to_string(i) + "]",
                    "tile " + std::to_string(bare) +
                        (platforms ? " is not the one-way platform tile" : " is not grass, dirt or wall"));
            ids[i] = static_cast<std::int32_t>(id);
        }
        out = TileGrid(w, h, std::move(ids));
        return true;
    }

    // Converts objects from pixels, with y growing downward, to tile units with y growing upward.
    // For each object the rule for its type is found first, then its place is checked, then its
    // properties are read and judged by that rule. Objects ahead of a failing one stay in the
    // list, but Read then gives up the whole map.
    bool Objects(const JsonValue& layer, const std::string& field, const TiledMap& map, float tileW,
                 float tileH, std::vector<TiledMap::Object>& out) {
        const auto objects = layer.Find("objects");
        if (!objects || !objects->IsArray()) return Fail(field + ".objects", "expected a list");
        for (std::size_t i = 0; i < objects->Size(); ++i) {
            const JsonValue o = objects->At(i);
            const std::string at = field + ".objects[" + std::to_string(i) + "]";
            TiledMap::Object object;
            // The id and the name are optional; absent ones become 0 and an empty text.
            object.id = static_cast<int>(o.Find("id") ? o.Find("id")->AsInt64().value_or(0) : 0);
            object.name = o.Find("name") ? o.Find("name")->AsString().value_or("") : "";
            // Tiled 1.9 wrote an object's type as "class".
            std::optional<std::string> type = o.Find("type") ? o.Find("type")->AsString() : std::nullopt;
            if ((!type || type->empty()) && o.Find("class")) type = o.Find("class")->AsString();
            if (!type || type->empty()) return Fail(at + ".type", "names nothing to place");
            object.type = *type;
            const TypeRule* rule = nullptr;
            for (const TypeRule& r : TypeRules()) {
                if (r.type == object.type) rule = &r;
            }
            if (!rule) return Fail(at + ".type", "unknown object type \"" + object.type + "\"");
            double px[4] = {0, 0, 0, 0};
            const char* keys[4] = {"x", "y", "width", "height"};
            for (int k = 0; k < 4; ++k) {
                const auto v = o.Find(keys[k]);
                // A point may leave out its size.
                if (!v && k >= 2) continue;
                const auto n = v ? v->AsNumber() : std::nullopt;
                // A missing x or y fails here. Only sizes are tested for being negative, because a
                // position off the map is caught by the bounds check below.
                if (!n || !std::isfinite(*n) || (k >= 2 && *n < 0))
                    return Fail(at + "." + keys[k], "expected a number");
                px[k] = *n;
            }
            object.point = o.Find("point") && o.Find("point")->AsBool().value_or(false);
            // A tile placed as an object stands on its point; a rectangle hangs from its top-left.
            const bool standing = object.point || o.Find("gid").has_value();
            // An x of 96 pixels with tiles 32 wide becomes 3.
            object.x = static_cast<float>(px[0]) / tileW;
            object.width = object.point ? 0.0f : static_cast<float>(px[2]) / tileW;
            object.height = object.point ? 0.0f : static_cast<float>(px[3]) / tileH;
            const float top = map.RowTop(0);
            // The pixel y is subtracted from the top edge, and a hanging rectangle also loses its
            // height so that y is its lower edge. With top 10 and tiles 32 high, a rectangle at
            // pixel 64 that is 32 high gets 10 - 2 - 1 = 7; a standing object there gets 8.
            object.y = top - static_cast<float>(px[1]) / tileH - (standing ? 0.0f : object.height);
            // The small margin absorbs float rounding, so an object flush with the right, top or
            // bottom edge passes. The left edge needs none, since 0 divided by the tile width is
            // exactly 0.
            if (object.x < 0.0f || object.x + object.width > static_cast<float>(map.columns) + 1e-3f ||
                object.y < TiledMap::kBottom - 1e-3f || object.y + object.height > top + 1e-3f)
                return Fail(at, "\"" + object.type + "\" lies outside the map");
            if (!Properties(o, at + ".", object.properties)) return false;
            if (!CheckProperties(object, *rule, at)) return false;
            out.push_back(std::move(object));
        }
        return true;
    }

    // Checks both ways: first that each property present is known to the rule and has its kind,
    // then that each required one is present. The tests by object type come last because they rely
    // on this: by then an enemy's kind and a dialog's text are known to exist as strings.
    bool CheckProperties(const TiledMap::Object& object, const TypeRule& rule, const std::string& at) {
        for (const auto& [name, value] : object.properties) {
            const PropertyRule* p = nullptr;
            for (const PropertyRule& r : rule.properties) {
                if (r.name == name) p = &r;
            }
            std::string field = at;
            field += ".properties.";
            field += name;
            if (!p) return Fail(field, "\"" + object.type + "\" has no such property");
            // The type declared in the file decided which alternative is held, so a speed saved as
            // the text "3" is refused although it looks like a number.
            const bool ok = (p->kind == Kind::Number && std::holds_alternative<double>(value)) ||
                            (p->kind == Kind::String && std::holds_alternative<std::string>(value)) ||
                            (p->kind == Kind::Bool && std::holds_alternative<bool>(value));
            if (!ok)
                return Fail(field, p->kind == Kind::Number   ? "expected a number"
                                   : p->kind == Kind::String ? "expected a text"
                                                             : "expected true or false");
        }
        for (const PropertyRule& r : rule.properties) {
            if (r.required && !object.properties.contains(r.name))
                return Fail(at + ".properties." + std::string(r.name), "is missing");
        }
        if (object.type == "enemy") {
            const std::string kind = object.String("kind");
            bool known = false;
            for (std::string_view k : kEnemyKinds) known = known || k == kind;
            if (!known) return Fail(at + ".properties.kind", "\"" + kind + "\" is none of " + Kinds());
        }
        // The required check accepts a text that is present but empty, so that case needs its own
        // test.
        if (object.type == "dialog" && object.String("text").empty())
            return Fail(at + ".properties.text", "is empty");
        return true;
    }

    // The error string is written only on failure, so callers must judge success by the returned
    // optional and not by an empty message.
    std::optional<TiledMap> Read(std::string_view text) {
        std::string parseError;
        const auto doc = JsonDocument::Parse(text, parseError);
        if (!doc) {
            Fail("(text)", "not JSON: " + parseError);
            return std::nullopt;
        }
        const JsonValue root = doc->Root();
        if (!root.IsObject()) {
            Fail("(text)", "expected a map object");
            return std::nullopt;
        }
        TiledMap map;
        map.file = file_;
        int tileW = 0, tileH = 0;
        // These sizes must be known before anything below runs: MapProperties compares against
        // columns, TileLayer against both dimensions. Tile sizes above 0 also keep the divisions
        // in Objects away from zero.
        if (!PositiveInt(root, "width", "", map.columns) || !PositiveInt(root, "height", "", map.rows) ||
            !PositiveInt(root, "tilewidth", "", tileW) || !PositiveInt(root, "tileheight", "", tileH))
            return std::nullopt;
        if (root.Find("infinite") && root.Find("infinite")->AsBool().value_or(false)) {
            Fail("infinite", "an infinite map has no width; uncheck Infinite in the map's properties");
            return std::nullopt;
        }
        // A map without this field is accepted; only a different value is refused.
        if (const auto o = root.Find("orientation"); o && o->AsString().value_or("") != "orthogonal") {
            Fail("orientation", "expected \"orthogonal\"");
            return std::nullopt;
        }
        // Without a tileset, ids are taken to start at 1. Otherwise the first tileset alone sets
        // the start.
        std::int32_t first = 1;
        if (const auto sets = root.Find("tilesets"); sets && sets->Size() > 0) {
            const auto gid = sets->At(0).Find("firstgid");
            const auto n = gid ? gid->AsInt64() : std::nullopt;
            if (!n || *n < 1) {
                Fail("tilesets[0].firstgid", "expected a whole number above 0");
                return std::nullopt;
            }
            first = static_cast<std::int32_t>(*n);
        }
        std::map<std::string, TiledMap::Value, std::less<>> properties;
        if (!Properties(root, "", properties)) return std::nullopt;
        if (!MapProperties(properties, map)) return std::nullopt;

        const auto layers = root.Find("layers");
        if (!layers || !layers->IsArray()) {
            Fail("layers", "expected a list");
            return std::nullopt;
        }
        bool hasGround = false;
        // A repeated tile layer replaces the earlier one of its name, while a repeated object
        // layer adds to the objects already read.
        for (std::size_t i = 0; i < layers->Size(); ++i) {
            const JsonValue layer = layers->At(i);
            const std::string at = "layers[" + std::to_string(i) + "]";
            const std::string name = layer.Find("name") ? layer.Find("name")->AsString().value_or("") : "";
            const std::string type = layer.Find("type") ? layer.Find("type")->AsString().value_or("") : "";
            bool ok = true;
            if (type == "tilelayer" && name == "ground") {
                ok = TileLayer(layer, at, map, first, false, map.ground);
                hasGround = true;
            } else if (type == "tilelayer" && name == "platforms") {
                ok = TileLayer(layer, at, map, first, true, map.platforms);
            } else if (type == "objectgroup" && name == "objects") {
                ok = Objects(layer, at, map, static_cast<float>(tileW), static_cast<float>(tileH),
                             map.objects);
            } else {
                // A misspelt or unsupported layer stops the reading, so its content cannot go
                // missing unnoticed.
                ok = Fail(at + ".name",
                          "unknown " + (type.empty() ? std::string("layer") : type) + " \"" + name +
                              "\" (expected the tile layers \"ground\" and \"platforms\" and the "
                              "object layer \"objects\")");
            }
            if (!ok) return std::nullopt;
        }
        // Only the ground is compulsory; without the other two layers the map keeps its default
        // platforms and objects.
        if (!hasGround) {
            Fail("layers", "has no tile layer \"ground\"");
            return std::nullopt;
        }
        return map;
    }

    bool MapProperties(const std::map<std::string, TiledMap::Value, std::less<>>& properties, TiledMap& map) {
        const auto width = properties.find("width");
        if (width == properties.end() || !std::holds_alternative<double>(width->second))
            return Fail("properties.width", "expected the section's width in tiles");
        const double w = std::get<double>(width->second);
        // The whole-number test comes first: otherwise 24.5 would be cut to 24 and match a map of
        // 24 columns.
        if (w != std::floor(w) || static_cast<int>(w) != map.columns)
            return Fail("properties.width", "says " + std::to_string(static_cast<long long>(w)) +
                                                " but the map is " + std::to_string(map.columns) +
                                                " tiles wide");
        map.width = map.columns;
        const auto difficulty = properties.find("difficulty");
        if (difficulty == properties.end())
            return Fail("properties.difficulty", "expected 0 (easy), 1 (medium) or 2 (hard)");
        // Accepts the number or, further down, the name, so 1 and "Medium" give the same result.
        // Other numbers fall through to the last message.
        if (const auto* n = std::get_if<double>(&difficulty->second); n && (*n == 0 || *n == 1 || *n == 2)) {
            map.difficulty = static_cast<TileMapDifficulty>(static_cast<int>(*n));
            return true;
        }
        if (const auto* s = std::get_if<std::string>(&difficulty->second)) {
            const std::array<std::string_view, 3> names = {"Easy", "Medium", "Hard"};
            // The names stand in the order of the enum's values, so the position is the value:
            // "Hard" at index 2 becomes TileMapDifficulty::Hard.
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (*s == names[i]) {
                    map.difficulty = static_cast<TileMapDifficulty>(i);
                    return true;
                }
            }
        }
        return Fail("properties.difficulty", "expected 0 (easy), 1 (medium) or 2 (hard)");
    }

private:
    const std::string& file_;
    std::string& error_;
};

}  // namespace

float TiledMap::Object::Number(std::string_view property, float fallback) const {
    // The map compares with std::less<>, so it can be searched by a string_view without building a
    // string.
    const auto it = properties.find(property);
    if (it == properties.end()) return fallback;
    const auto* n = std::get_if<double>(&it->second);
    // A value of another type counts as absent, here and in the two accessors below.
    return n ? static_cast<float>(*n) : fallback;
}

std::string TiledMap::Object::String(std::string_view property, std::string fallback) const {
    const auto it = properties.find(property);
    if (it == properties.end()) return fallback;
    const auto* s = std::get_if<std::string>(&it->second);
    // The text is returned as a copy, so it stays valid after the object is gone.
    return s ? *s : fallback;
}

bool TiledMap::Object::Bool(std::string_view property, bool fallback) const {
    const auto it = properties.find(property);
    if (it == properties.end()) return fallback;
    const auto* b = std::get_if<bool>(&it->second);
    // Numbers are not converted: a property stored as 1 gives the fallback, not true.
    return b ? *b : fallback;
}

// The path is relative to the assets folder. Messages show that relative path with forward slashes
// on every platform.
std::optional<TiledMap> TiledMap::Load(const std::filesystem::path& file, std::string& error) {
    const auto text = Files::ReadAll(Files::AssetsFolder() / file);
    if (!text) {
        error = file.generic_string() + ": cannot be read";
        return std::nullopt;
    }
    return Parse(*text, file.generic_string(), error);
}

// The file name serves only for messages and the map's file field; nothing is opened here, so text
// from any source can be parsed.
std::optional<TiledMap> TiledMap::Parse(std::string_view text, const std::string& file, std::string& error) {
    return Reader(file, error).Read(text);
}

}  // namespace paso::game
