// Which catalogue items the profile owns, for both genders, and the potions with their counts.
#include <gtest/gtest.h>

#include "ItemsWorld.h"
#include "items/CharacterElements.h"
#include "items/ItemsSpecs.h"
#include "platform/Engine.h"
#include "profile/PlayerRanks.h"

namespace items_test {
namespace {

class Ownership : public ItemsWorld {
protected:
    void Start(const Owned& owned) {
        WriteProfile(owned);
        paso::GameObject& shared = engine().CreateObject("PlayerData");
        shared.AddComponent<PlayerRanks>();
        shared.AddComponent<PlayerDataController>();
        paso::GameObject& items = engine().CreateObject("Items");
        looks = &items.AddComponent<CharacterElements>();
        specs = &items.AddComponent<ItemsSpecs>();
        looks->boyHairStyles = Records<HairConfig>({0, 1, 2, 3});
        looks->girlHairStyles = Records<HairConfig>({0, 1, 2, 3});
        looks->boySkins = Records<SkinConfig>({0, 1, 2});
        looks->girlSkins = Records<SkinConfig>({0, 1, 2});
        specs->potions = Records<PotionsConfig>({0, 4, 7});
        looks->FilterHairStyles();
        looks->FilterSkins();
        specs->FilterPotions();
    }

    CharacterElements* looks = nullptr;
    ItemsSpecs* specs = nullptr;
};

// Owned lists follow the catalogue's order, ignore ids the catalogue lacks, repeat an id the
// profile names twice, and hold the same items for the girl as for the boy.
TEST_F(Ownership, OwnedLooksFollowTheCatalogueForBothGenders) {
    const struct {
        const char* name;
        std::vector<int> hair, skins, ownedHair, ownedSkins;
    } cases[] = {
        {"a new profile", {0}, {0}, {0}, {0}},
        {"catalogue order", {3, 0, 1}, {2, 0}, {0, 1, 3}, {0, 2}},
        {"an unknown id", {0, 9}, {0, 5}, {0}, {0}},
        {"an id twice", {2, 2}, {1, 1}, {2, 2}, {1, 1}},
        {"nothing owned", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        world = std::make_unique<World>();
        Owned owned;
        owned.hair = c.hair;
        owned.skins = c.skins;
        Start(owned);
        EXPECT_EQ(Ids(looks->GetBoyOwnedHairStyles()), c.ownedHair) << c.name;
        EXPECT_EQ(Ids(looks->GetGirlOwnedHairStyles()), c.ownedHair) << c.name;
        EXPECT_EQ(Ids(looks->GetBoyOwnedSkins()), c.ownedSkins) << c.name;
        EXPECT_EQ(Ids(looks->GetGirlOwnedSkins()), c.ownedSkins) << c.name;
        for (std::size_t i = 0; i < looks->boyHairStyles.size(); ++i) {
            EXPECT_EQ(looks->boyHairStyles[i]->GetOwnedStatus(), looks->girlHairStyles[i]->GetOwnedStatus())
                << c.name << " hair " << i;
        }
    }
}

// Filtering again after the profile changed clears flags that no longer hold.
TEST_F(Ownership, RefilteringClearsFlagsOfItemsNoLongerOwned) {
    Owned owned;
    owned.hair = {0, 2};
    Start(owned);
    ASSERT_TRUE(looks->girlHairStyles[2]->GetOwnedStatus());
    Profile().GetHairStylesList().pop_back();
    looks->FilterHairStyles();
    EXPECT_FALSE(looks->boyHairStyles[2]->GetOwnedStatus());
    EXPECT_FALSE(looks->girlHairStyles[2]->GetOwnedStatus());
    EXPECT_EQ(Ids(looks->GetBoyOwnedHairStyles()), std::vector<int>{0});
}

// Owned potions come in catalogue order with the inventory's counts; a potion the inventory does
// not hold keeps the count it had; an id the catalogue lacks finds nothing.
TEST_F(Ownership, PotionsCarryTheInventoryCounts) {
    Owned owned;
    owned.potions = {{7, 1}, {0, 3}, {9, 2}};
    Start(owned);
    EXPECT_EQ(Ids(specs->GetOwnedPotions()), (std::vector<int>{0, 7}));
    EXPECT_EQ(specs->GetSpecificPotion(0)->GetQuantity(), 3);
    EXPECT_EQ(specs->GetSpecificPotion(7)->GetQuantity(), 1);
    EXPECT_EQ(specs->GetSpecificPotion(9), nullptr);

    specs->GetSpecificPotion(4)->SetQuantity(5);
    Profile().GetInventoryList().clear();
    specs->FilterPotions();
    EXPECT_TRUE(specs->GetOwnedPotions().empty()) << "an empty inventory owns no potion";
    EXPECT_EQ(specs->GetSpecificPotion(4)->GetQuantity(), 5);
    EXPECT_EQ(specs->GetSpecificPotion(0)->GetQuantity(), 3) << "the count stays as last filtered";
}

}  // namespace
}  // namespace items_test
