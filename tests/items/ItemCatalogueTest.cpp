// The item catalogues as the game ships them, and the faults that must stop the start with the
// file's name instead of surfacing later in a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "items/ItemCatalogue.h"
#include "platform/Files.h"

namespace {

using namespace paso::game;
namespace fs = std::filesystem;

// The catalogues the game is packaged with: the look ids match the avatar's 6 hair styles and 6
// skins, index by index for both genders, and the starting look is free.
TEST(ItemCatalogue, ShippedCataloguesAreCompleteAndParallel) {
    std::string error;
    const auto catalogue = ItemCatalogue::Load(paso::Files::AssetsFolder(), error);
    // The message is streamed only on failure, so a broken shipped file shows up here with the
    // loader's own text. Stopping at this point matters because every later line reads through the
    // catalogue.
    ASSERT_TRUE(catalogue) << error;
    // The sizes use ASSERT because the loop below indexes these lists from 0 to 5; going on with a
    // shorter list would read past its end.
    ASSERT_EQ(catalogue->boyHairStyles.size(), 6u);
    ASSERT_EQ(catalogue->girlHairStyles.size(), 6u);
    ASSERT_EQ(catalogue->boySkins.size(), 6u);
    ASSERT_EQ(catalogue->girlSkins.size(), 6u);
    ASSERT_GE(catalogue->potions.size(), 3u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(catalogue->boyHairStyles[i]->GetID(), i);
        EXPECT_EQ(catalogue->girlHairStyles[i]->GetID(), i);
        // Boy and girl entries with the same index are compared with each other, not with fixed
        // prices, so a price may change as long as it changes in both lists. The index is added to
        // the message to show which pair differs.
        EXPECT_EQ(catalogue->boyHairStyles[i]->GetPrice(), catalogue->girlHairStyles[i]->GetPrice()) << i;
        EXPECT_EQ(catalogue->boySkins[i]->GetID(), i);
        EXPECT_EQ(catalogue->boySkins[i]->GetCurrencyType(), catalogue->girlSkins[i]->GetCurrencyType()) << i;
    }
    EXPECT_EQ(catalogue->boyHairStyles[0]->GetPrice(), 0);
    EXPECT_EQ(catalogue->boySkins[0]->GetPrice(), 0);
    // A potion has one currency, so the two flags are gathered over the whole list and judged only
    // after the loop.
    bool coinPotion = false, gemPotion = false;
    for (const auto& p : catalogue->potions) {
        EXPECT_GT(p->GetHealingValue(), 0);
        coinPotion |= p->GetCurrencyType() == ItemCatalogue::kCoins;
        gemPotion |= p->GetCurrencyType() == ItemCatalogue::kGems;
    }
    EXPECT_TRUE(coinPotion && gemPotion) << "potions for both currencies";
}

// Builds one look entry that carries both a hairstyleName and a skinName, so the same text serves
// in the hair file and in the skin file. The extra text lands just before the closing brace and
// must therefore begin with its own comma. Look(0, R"(,"price":-5)") yields an entry with price 10
// and later price -5; the cases below count on the later of two equal keys being the one the
// loader sees.
std::string Look(int id, const std::string& extra = "",
                 const std::string& icon = "art/items/hair_boy_0.svg") {
    return R"({"ID":)" + std::to_string(id) +
           R"(,"hairstyleName":"Uno","skinName":"Uno","currency":"Coins",)" +
           R"("price":10,"description":"d","icon":")" + icon + R"(","shopIcon":")" + icon + "\"" + extra +
           "}";
}

// The caller puts the commas between entries; two empty strings give two empty arrays, which the
// "empty lists" case uses.
std::string Looks(const std::string& boy, const std::string& girl) {
    return R"({"version":1,"boy":[)" + boy + R"(],"girl":[)" + girl + "]}";
}

// The extra text works as in Look: it follows the regular fields, so a repeated healingValue of 0
// stands after the 50.
std::string Potion(int id, const std::string& extra = "") {
    return R"({"ID":)" + std::to_string(id) +
           R"(,"potionName":"P","currency":"Gems","price":3,"healingValue":50,)" +
           R"("description":"d","icon":"art/items/potion_0.svg","shopIcon":"art/items/potion_0.svg")" +
           extra + "}";
}

// Each case breaks one file of an otherwise good set; the error must name that file and the fault.
TEST(ItemCatalogue, BrokenCatalogueIsAnErrorNamingTheFileAndTheEntry) {
    // In both lists the ids equal the positions, 0 and 1, which the loader demands of looks. The
    // one text is written to the hair file and to the skin file.
    const std::string goodLooks = Looks(Look(0) + "," + Look(1), Look(0) + "," + Look(1));
    // The ids 0 and 4 leave a gap on purpose: potions need unique ids, not ids that match their
    // position, and this set has to load.
    const std::string goodPotions = R"({"version":1,"potions":[)" + Potion(0) + "," + Potion(4) + "]}";
    // The text replaces the whole file, and expected is only a part of the message, so it may
    // leave out the file name, which is checked separately. An empty text already stands for a
    // missing file, so this table cannot describe a file that exists but is empty.
    const struct {
        const char* name;
        const char* file;
        std::string text;  // empty: the file is missing
        const char* expected;
    } cases[] = {
        {"missing file", ItemCatalogue::kSkinFile, "", "data/skins.json: cannot be read"},
        {"not JSON", ItemCatalogue::kHairFile, "{\"version\":1,", "data/hair_styles.json: is not valid JSON"},
        {"no version", ItemCatalogue::kHairFile, R"({"boy":[],"girl":[]})", "has no \"version\" 1"},
        {"unequal lists", ItemCatalogue::kHairFile, Looks(Look(0) + "," + Look(1), Look(0)),
         "the \"boy\" list has 2 entries and the \"girl\" list 1"},
        {"ids out of order", ItemCatalogue::kSkinFile,
         Looks(Look(0) + "," + Look(2), Look(0) + "," + Look(1)),
         "data/skins.json: boy[1].ID is 2 where 1 belongs"},
        {"girl id differs", ItemCatalogue::kHairFile, Looks(Look(0) + "," + Look(1), Look(1) + "," + Look(0)),
         "girl[0].ID is 1 where 0 belongs"},
        {"picture missing", ItemCatalogue::kHairFile, Looks(Look(0), Look(0, "", "art/items/nothing.svg")),
         "girl[0].icon names the picture \"art/items/nothing.svg\", which is not in the assets"},
        {"unknown currency", ItemCatalogue::kSkinFile, Looks(Look(0), Look(0, R"(,"currency":"Stars")")),
         "girl[0].currency is \"Stars\""},
        {"negative price", ItemCatalogue::kHairFile, Looks(Look(0, R"(,"price":-5)"), Look(0)),
         "boy[0].price must be a whole number from 0"},
        {"price as text", ItemCatalogue::kHairFile, Looks(Look(0, R"(,"price":"10")"), Look(0)),
         "boy[0].price must be a whole number"},
        {"empty lists", ItemCatalogue::kHairFile, Looks("", ""), "has no list \"boy\" with entries"},
        {"hair without avatar drawings", ItemCatalogue::kHairFile,
         Looks(Look(0) + "," + Look(1) + "," + Look(2) + "," + Look(3) + "," + Look(4) + "," + Look(5) + "," +
                   Look(6),
               Look(0) + "," + Look(1) + "," + Look(2) + "," + Look(3) + "," + Look(4) + "," + Look(5) + "," +
                   Look(6)),
         "boy[6] (id 6) has no avatar drawing art/play/avatar/hair_h6_m.svg"},
        {"skin without avatar drawings", ItemCatalogue::kSkinFile,
         Looks(Look(0) + "," + Look(1) + "," + Look(2) + "," + Look(3) + "," + Look(4) + "," + Look(5) + "," +
                   Look(6),
               Look(0) + "," + Look(1) + "," + Look(2) + "," + Look(3) + "," + Look(4) + "," + Look(5) + "," +
                   Look(6)),
         "boy[6] (id 6) has no avatar drawing art/play/avatar/torso_s6_m.svg"},
        {"potion id twice", ItemCatalogue::kPotionsFile,
         R"({"version":1,"potions":[)" + Potion(3) + "," + Potion(3) + "]}", "potions[1].ID 3 is used twice"},
        {"potion heals nothing", ItemCatalogue::kPotionsFile,
         R"({"version":1,"potions":[)" + Potion(0, R"(,"healingValue":0)") + "]}",
         "potions[0].healingValue must be a whole number from 1"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the broken file of one case out of the next.
        paso::test::TempFolder assets;
        fs::create_directories(assets.Path() / "data");
        // The real art is linked, not copied, so picture checks run against the shipped drawings.
        // The target is made absolute because a relative link would be resolved from the temporary
        // folder.
        fs::create_directory_symlink(fs::absolute(paso::Files::AssetsFolder() / "art"),
                                     assets.Path() / "art");
        for (const char* file : {ItemCatalogue::kHairFile, ItemCatalogue::kSkinFile}) {
            ASSERT_TRUE(paso::Files::WriteAtomic(assets.Path() / file, goodLooks));
        }
        ASSERT_TRUE(paso::Files::WriteAtomic(assets.Path() / ItemCatalogue::kPotionsFile, goodPotions));
        std::string error;
        // Loading the untouched set first proves that the failure further down comes from the one
        // file replaced. As an ASSERT it ends the whole test, including the cases still to come.
        ASSERT_TRUE(ItemCatalogue::Load(assets.Path(), error)) << "the good set loads: " << error;

        if (c.text.empty()) {
            fs::remove(assets.Path() / c.file);
        } else {
            ASSERT_TRUE(paso::Files::WriteAtomic(assets.Path() / c.file, c.text));
        }
        // The same error string is passed again, so the checks below read what this second call
        // left in it.
        EXPECT_FALSE(ItemCatalogue::Load(assets.Path(), error)) << c.name;
        // The two searches are separate so that a message with the right fault but the wrong file
        // still fails.
        EXPECT_NE(error.find(std::string("item catalogue ") + c.file), std::string::npos)
            << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
