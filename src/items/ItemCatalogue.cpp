/*
 * Turns three JSON files into shared records for hair styles, skins and potions, and accepts them
 * only as a whole. Load gives each file its own CatalogueReader, which checks every field as it is
 * read and keeps the first fault as a message. One bad entry makes Load return null with that
 * message. Shared loads the catalogue on first use and falls back to an empty one, and SharedError
 * tells the two outcomes apart.
 */
#include "items/ItemCatalogue.h"

#include <optional>
#include <set>
#include <tuple>

#include "platform/Files.h"
#include "platform/JsonDocument.h"
#include "platform/Log.h"

namespace paso::game {

namespace {

// Compared for equality, so a file with a higher number is refused just like one with a lower
// number.
constexpr int kVersion = 1;

// Reads the entries of one file, keeping the first fault with the file's name and the entry's path.
class CatalogueReader {
public:
    // Only stores the names; the file is not touched until Open, so a missing file is reported
    // there.
    CatalogueReader(std::filesystem::path assets, std::string file)
        : assets_(std::move(assets)), file_(std::move(file)) {}

    // The checks build on each other: the text must be read before it is parsed, and the root must
    // be an object before its version is looked up. A document that is returned has passed all
    // four.
    std::optional<JsonDocument> Open() {
        const std::optional<std::string> text = Files::ReadAll(assets_ / file_);
        if (!text) {
            Fail("cannot be read");
            return std::nullopt;
        }
        std::string why;
        std::optional<JsonDocument> doc = JsonDocument::Parse(*text, why);
        if (!doc) {
            Fail("is not valid JSON: " + why);
            return std::nullopt;
        }
        if (!doc->Root().IsObject()) {
            Fail("holds no JSON object");
            return std::nullopt;
        }
        if (doc->GetInt("version") != kVersion) {
            Fail("has no \"version\" " + std::to_string(kVersion));
            return std::nullopt;
        }
        return doc;
    }

    // The named list of the file's object; none (and a fault) when it is missing or not a list.
    std::optional<JsonValue> List(const JsonDocument& doc, const char* key) {
        std::optional<JsonValue> list = doc.Root().Find(key);
        // An empty list is a fault too, so callers get at least one entry.
        if (!list || !list->IsArray() || list->Size() == 0) {
            Fail("has no list \"" + std::string(key) + "\" with entries");
            return std::nullopt;
        }
        return list;
    }

    bool Int(const JsonValue& entry, const std::string& path, const char* key, int& out, int lowest) {
        const std::optional<JsonValue> v = entry.Find(key);
        const std::optional<std::int64_t> n = v ? v->AsInt64() : std::nullopt;
        // The limits are tested on the 64-bit value, before the cast. A price of 3000000000 is
        // therefore refused here and never narrowed to int. 1000000 is the highest value accepted,
        // and `out` is left alone on failure.
        if (!n || *n < lowest || *n > 1'000'000) {
            return Fail(path + "." + key + " must be a whole number from " + std::to_string(lowest));
        }
        out = static_cast<int>(*n);
        return true;
    }

    bool Text(const JsonValue& entry, const std::string& path, const char* key, std::string& out) {
        const std::optional<JsonValue> v = entry.Find(key);
        const std::optional<std::string> s = v ? v->AsString() : std::nullopt;
        // Only the type is checked, so an empty text passes; Picture and Currency add their own
        // tests on top.
        if (!s) return Fail(path + "." + key + " must be a text");
        out = *s;
        return true;
    }

    bool Currency(const JsonValue& entry, const std::string& path, std::string& out) {
        if (!Text(entry, path, "currency", out)) return false;
        // `out` already holds the refused word at this point, which does no harm because callers
        // drop the record on failure.
        if (out != ItemCatalogue::kCoins && out != ItemCatalogue::kGems) {
            return Fail(path + ".currency is \"" + out + "\", not \"Coins\" or \"Gems\"");
        }
        return true;
    }

    // A picture of the assets folder that exists.
    bool Picture(const JsonValue& entry, const std::string& path, const char* key, Sprite& out) {
        std::string file;
        if (!Text(entry, path, key, file)) return false;
        // The empty name needs its own test, because joining it to the folder gives the folder
        // itself, which may well exist.
        if (file.empty() || !Files::Exists(assets_ / file)) {
            return Fail(path + "." + key + " names the picture \"" + file + "\", which is not in the assets");
        }
        out = Sprite{file};
        return true;
    }

    bool Exists(const std::string& file) const { return Files::Exists(assets_ / file); }

    // Returns false so that callers can report and give up in one statement. Later faults do not
    // replace the first: when both the "boy" and the "girl" list are missing, the message names
    // "boy".
    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = "item catalogue " + file_ + ": " + why;
        return false;
    }

    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }

private:
    std::filesystem::path assets_;
    std::string file_;
    std::string error_;
};

// The fields hair styles and skins share, read into either record.
template <class Config>
bool ReadLook(CatalogueReader& r, const JsonValue& entry, const std::string& path, const char* nameKey,
              std::string Config::*name, Config& out) {
    if (!entry.IsObject()) return r.Fail(path + " is not an object");
    // The chain stops at the first field that fails, so the fault reported follows this order.
    // `name` is a pointer to member, which lets one function fill hairstyleName in one record type
    // and skinName in the other.
    return r.Int(entry, path, "ID", out.ID, 0) && r.Text(entry, path, nameKey, out.*name) &&
           r.Currency(entry, path, out.currency) && r.Int(entry, path, "price", out.price, 0) &&
           r.Text(entry, path, "description", out.description) && r.Picture(entry, path, "icon", out.icon) &&
           r.Picture(entry, path, "shopIcon", out.shopIcon);
}

// The boy and the girl list of a kind: parallel, with ids 0, 1, 2... because an id picks the
// avatar's frames by its position.
// The avatar's drawings of look `id` (one per part and gender): "{id}" in a pattern stands for it.
std::string AvatarPart(const std::string& pattern, int id) {
    std::string file = pattern;
    // The pattern must contain "{id}", because replace throws when find comes back with npos. The
    // 4 is the length of that mark: "hair_h{id}_m.svg" with id 2 becomes "hair_h2_m.svg".
    file.replace(file.find("{id}"), 4, std::to_string(id));
    return ItemCatalogue::kAvatarArt + file;
}

// Fills the caller's lists as it goes, so after a failure they may hold the entries read before
// the fault. Load discards the whole catalogue in that case.
template <class Config>
bool ReadLooks(CatalogueReader& r, const char* nameKey, std::string Config::*name,
               const std::vector<std::string>& avatarParts, std::vector<std::shared_ptr<Config>>& boys,
               std::vector<std::shared_ptr<Config>>& girls) {
    const std::optional<JsonDocument> doc = r.Open();
    if (!doc) return false;
    const std::optional<JsonValue> boyList = r.List(*doc, "boy");
    const std::optional<JsonValue> girlList = r.List(*doc, "girl");
    if (!boyList || !girlList) return false;
    if (boyList->Size() != girlList->Size()) {
        return r.Fail("the \"boy\" list has " + std::to_string(boyList->Size()) +
                      " entries and the \"girl\" list " + std::to_string(girlList->Size()) +
                      "; they must match entry by entry");
    }
    // The output lists travel as pointers so that push_back reaches the caller's vectors; a vector
    // placed in the tuple would be a copy.
    for (const auto& [key, list, out] :
         {std::tuple{"boy", *boyList, &boys}, std::tuple{"girl", *girlList, &girls}}) {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
            auto record = std::make_shared<Config>();
            if (!ReadLook(r, list.At(i), path, nameKey, name, *record)) return false;
            // Ids 0, 1, 3 fail at the third entry, where 3 stands in place of 2. This also rules
            // out duplicates, so no set of used ids is needed as it is for potions.
            if (record->ID != static_cast<int>(i)) {
                return r.Fail(path + ".ID is " + std::to_string(record->ID) + " where " + std::to_string(i) +
                              " belongs: ids count from 0 in list order");
            }
            // Each record is checked against every pattern, whatever its gender: girl[0] needs the
            // "_m" drawing as well as the "_f" one.
            for (const std::string& pattern : avatarParts) {
                if (!r.Exists(AvatarPart(pattern, record->ID))) {
                    return r.Fail(path + " (id " + std::to_string(record->ID) + ") has no avatar drawing " +
                                  AvatarPart(pattern, record->ID));
                }
            }
            out->push_back(std::move(record));
        }
    }
    return true;
}

bool ReadPotions(CatalogueReader& r, std::vector<std::shared_ptr<PotionsConfig>>& potions) {
    const std::optional<JsonDocument> doc = r.Open();
    if (!doc) return false;
    const std::optional<JsonValue> list = r.List(*doc, "potions");
    if (!list) return false;
    // Potion ids need not follow list order; they only have to differ. 3 and 7 are accepted, while
    // a second 3 is a fault.
    std::set<int> ids;
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const std::string path = "potions[" + std::to_string(i) + "]";
        const JsonValue entry = list->At(i);
        if (!entry.IsObject()) return r.Fail(path + " is not an object");
        auto p = std::make_shared<PotionsConfig>();
        // Price and ID may be 0, but healingValue has to be at least 1.
        if (!(r.Int(entry, path, "ID", p->ID, 0) && r.Text(entry, path, "potionName", p->potionName) &&
              r.Currency(entry, path, p->currency) && r.Int(entry, path, "price", p->price, 0) &&
              r.Int(entry, path, "healingValue", p->healingValue, 1) &&
              r.Text(entry, path, "description", p->description) && r.Picture(entry, path, "icon", p->icon) &&
              r.Picture(entry, path, "shopIcon", p->shopIcon))) {
            return false;
        }
        if (!ids.insert(p->ID).second)
            return r.Fail(path + ".ID " + std::to_string(p->ID) + " is used twice");
        potions.push_back(std::move(p));
    }
    return true;
}

}  // namespace

// The files are read in the order hair, skins, potions, and the first bad one ends the load, so
// `error` describes a single fault even if several files have one.
std::unique_ptr<ItemCatalogue> ItemCatalogue::Load(const std::filesystem::path& assets, std::string& error) {
    auto catalogue = std::make_unique<ItemCatalogue>();
    CatalogueReader hair(assets, kHairFile);
    CatalogueReader skins(assets, kSkinFile);
    CatalogueReader potions(assets, kPotionsFile);
    if (!ReadLooks<HairConfig>(hair, "hairstyleName", &HairConfig::hairstyleName,
                               {"hair_h{id}_m.svg", "hair_h{id}_f.svg"}, catalogue->boyHairStyles,
                               catalogue->girlHairStyles)) {
        error = hair.error();
        return nullptr;
    }
    if (!ReadLooks<SkinConfig>(skins, "skinName", &SkinConfig::skinName,
                               {"torso_s{id}_m.svg", "torso_s{id}_f.svg", "leg_s{id}.svg"},
                               catalogue->boySkins, catalogue->girlSkins)) {
        error = skins.error();
        return nullptr;
    }
    if (!ReadPotions(potions, catalogue->potions)) {
        error = potions.error();
        return nullptr;
    }
    // Clears text left over from an earlier call, so an empty `error` goes with a returned
    // catalogue.
    error.clear();
    return catalogue;
}

namespace {

// Once SharedState has built it, the catalogue is not null; a failed load shows only in `error`.
struct SharedCatalogue {
    std::unique_ptr<ItemCatalogue> catalogue;
    std::string error;
};

SharedCatalogue& SharedState() {
    // A local static is initialised once, on the first call, and C++ makes other threads wait for
    // it. A failed load is therefore not tried again while the program runs.
    static SharedCatalogue state = [] {
        SharedCatalogue s;
        s.catalogue = ItemCatalogue::Load(Files::AssetsFolder(), s.error);
        if (!s.catalogue) {
            Log::Error(s.error);
            // An empty catalogue takes the place of the failed one, so Shared can dereference the
            // pointer without a test and screens simply find no items.
            s.catalogue = std::make_unique<ItemCatalogue>();
        }
        return s;
    }();
    return state;
}

}  // namespace

// Callers share one modifiable instance, so an owned flag set through it is seen by everyone who
// holds the same record.
ItemCatalogue& ItemCatalogue::Shared() { return *SharedState().catalogue; }

// Triggers the load if nothing has done so yet, so the answer does not depend on Shared having
// been called first.
const std::string& ItemCatalogue::SharedError() { return SharedState().error; }

}  // namespace paso::game
