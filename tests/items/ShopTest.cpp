// The shop screen as the game builds it, with the shipped catalogues: tabs, availability, buying,
// and the purchase saved as a whole.
#include <gtest/gtest.h>

#include <string>

#include "ItemsWorld.h"
#include "items/CharacterElements.h"
#include "items/ItemCatalogue.h"
#include "items/ScrollviewBehaviour.h"
#include "items/ShopCanvasController.h"
#include "items/ShopScrollItemBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/ShopScreen.h"

namespace items_test {
namespace {

constexpr const char* kContent = "MainCanvas/ShopScroll/Viewport/Content/";

class Shop : public ItemsWorld {
protected:
    void Open(const Owned& owned) {
        WriteProfile(owned);
        engine().RegisterScene(ShopScreen::kSceneName, ShopScreen::Build);
        ASSERT_TRUE(engine().LoadSceneNow(ShopScreen::kSceneName));
        engine().Step();
        shop = engine().FindObjectOfType<ShopCanvasController>();
        ASSERT_TRUE(shop);
    }
    void Tab(const char* name) {
        paso::Button* tab = Button(std::string("MainCanvas/") + name);
        ASSERT_TRUE(tab);
        tab->Press();
        engine().Step();
    }
    paso::Button* Button(const std::string& path) {
        paso::GameObject* o = engine().Find(path, true);
        return o ? o->GetComponent<paso::Button>() : nullptr;
    }
    ShopScrollItemBehaviour& Card(int id) {
        paso::GameObject* o = engine().Find(kContent + std::string("ShopItem") + std::to_string(id));
        EXPECT_TRUE(o) << "card " << id;
        return *o->GetComponent<ShopScrollItemBehaviour>();
    }
    // A tap on the card's buy button, as the player's finger gives it.
    void Buy(int id) {
        Card(id).buyButton->Press();
        engine().Step();
    }
    int Price(const char* tab, int id) {
        const ItemCatalogue& c = ItemCatalogue::Shared();
        if (std::string(tab) == "HairTab") return c.boyHairStyles[id]->GetPrice();
        if (std::string(tab) == "SkinTab") return c.boySkins[id]->GetPrice();
        return c.potions[id]->GetPrice();
    }

    ShopCanvasController* shop = nullptr;
};

// No tab is open at first; the pressed tab is the one that cannot be pressed again.
TEST_F(Shop, PressedTabIsTheOnlyInactiveOneAndFillsTheList) {
    Open({});
    EXPECT_FALSE(engine().Find("MainCanvas/ShopScroll", true)->activeSelf()) << "no tab opens by itself";
    const struct {
        const char* tab;
        const char* itemType;
        bool hair, skin, potions;
        std::size_t cards;
    } cases[] = {
        {"SkinTab", "Skin", true, false, true, 6},
        {"HairTab", "Hair", false, true, true, 6},
        {"PotionsTab", "Potions", true, true, false, ItemCatalogue::Shared().potions.size()},
        {"HairTab", "Hair", false, true, true, 6},
    };
    for (const auto& c : cases) {
        Tab(c.tab);
        EXPECT_EQ(Button("MainCanvas/HairTab")->interactable(), c.hair) << c.tab;
        EXPECT_EQ(Button("MainCanvas/SkinTab")->interactable(), c.skin) << c.tab;
        EXPECT_EQ(Button("MainCanvas/PotionsTab")->interactable(), c.potions) << c.tab;
        auto* list = shop->shopScroll.Get();
        EXPECT_TRUE(list->gameObject().activeSelf());
        EXPECT_EQ(list->itemType, c.itemType);
        EXPECT_EQ(list->scrollItems.size(), c.cards) << c.tab;
        EXPECT_EQ(engine().Find(kContent)->transform().childCount(), static_cast<int>(c.cards))
            << "the previous tab's cards are gone";
    }
}

// A balance exactly equal to the price buys; one less disables the card, in either currency.
TEST_F(Shop, ExactBalanceBuysAndOneLessDisables) {
    const struct {
        const char* tab;
        int id;
        bool gems;
    } items[] = {
        {"HairTab", 1, false}, {"SkinTab", 5, true}, {"PotionsTab", 0, false}, {"PotionsTab", 1, true}};
    for (const auto& item : items) {
        for (int less : {0, 1}) {
            world = std::make_unique<World>();
            const int price = Price(item.tab, item.id);
            Owned owned;
            (item.gems ? owned.gems : owned.coins) = price - less;
            Open(owned);
            Tab(item.tab);
            ShopScrollItemBehaviour& card = Card(item.id);
            EXPECT_EQ(card.canBuy, less == 0) << item.tab << " " << item.id << " short by " << less;
            EXPECT_EQ(card.buyButton->interactable(), less == 0);
            Buy(item.id);
            const auto saved = Saved();
            EXPECT_EQ(item.gems ? saved.gems : saved.coins, less == 0 ? 0 : price - less)
                << item.tab << " " << item.id << " short by " << less;
        }
    }
}

// Buying a hair style charges it, saves it, disables its card and every card the rest of the
// balance no longer covers; the style is owned for the girl avatar too.
TEST_F(Shop, HairPurchaseSavesDisablesAndCountsForBothGenders) {
    const int price = Price("HairTab", 2);
    Owned owned;
    owned.coins = price + Price("HairTab", 1) - 1;
    Open(owned);
    Tab("HairTab");
    ASSERT_TRUE(Card(1).canBuy);
    ASSERT_TRUE(Card(2).canBuy);
    Buy(2);
    const auto saved = Saved();
    EXPECT_EQ(saved.coins, Price("HairTab", 1) - 1);
    ASSERT_EQ(saved.hairStyles.size(), 2u);
    EXPECT_EQ(saved.hairStyles[1].itemID, 2);
    EXPECT_FALSE(Card(2).canBuy);
    EXPECT_TRUE(Card(2).acquiredSign->activeSelf()) << "the bought style shows as the player's";
    EXPECT_FALSE(Card(1).canBuy) << "the rest of the balance is one coin short";
    EXPECT_EQ(engine().Find("MainCanvas/TopBar/Coins/Value")->GetComponent<paso::Text>()->text,
              std::to_string(saved.coins));

    auto* looks = engine().FindObjectOfType<CharacterElements>();
    EXPECT_TRUE(looks->girlHairStyles[2]->GetOwnedStatus());
    Profile().UpdateAvatarGender(1);
    Tab("SkinTab");
    Tab("HairTab");
    EXPECT_EQ(shop->shopScroll->gender, 1);
    EXPECT_TRUE(Card(2).acquired) << "the girl's list shows the style as owned";
    EXPECT_TRUE(Card(2).acquiredSign->activeSelf());
}

// Potions can be bought again and again while the balance lasts; each adds one to the owned
// count. Two taps a tenth of a second apart buy one.
TEST_F(Shop, PotionsAddUpAndADoubleTapBuysOnce) {
    const int price = Price("PotionsTab", 1);
    Owned owned;
    owned.gems = 2 * price + 1;
    owned.potions = {{1, 4}};
    Open(owned);
    Tab("PotionsTab");
    Buy(1);
    engine().RunFrames(6);
    Buy(1);
    EXPECT_EQ(Saved().inventory[0].quantity, 5) << "the second tap of a double tap buys nothing";
    EXPECT_EQ(Saved().gems, price + 1);
    EXPECT_TRUE(Card(1).canBuy);

    engine().RunFrames(30);
    Buy(1);
    const auto saved = Saved();
    EXPECT_EQ(saved.inventory[0].quantity, 6);
    EXPECT_EQ(saved.gems, 1);
    EXPECT_FALSE(Card(1).canBuy) << "one gem left does not cover another";
}

// When the profile cannot be saved the purchase is undone: the balance, the owned items and the
// card are as before.
TEST_F(Shop, PurchaseThatCannotBeSavedLeavesEverythingAsItWas) {
    Owned owned;
    owned.coins = 500;
    Open(owned);
    const std::string goodPath = Profile().playerDataPath;
    Tab("HairTab");
    Profile().playerDataPath = (folder.Path() / "gone" / PlayerDataController::kFileName).string();
    const std::size_t mark = paso::Log::Mark();
    testing::internal::CaptureStderr();
    Buy(1);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(
        paso::Log::ContainsSince(mark, "could not be saved; the balance and the items stay as they were"));
    EXPECT_EQ(Profile().GetUserCoins(), 500);
    EXPECT_EQ(Profile().GetHairStylesList().size(), 1u);
    EXPECT_FALSE(engine().FindObjectOfType<CharacterElements>()->boyHairStyles[1]->GetOwnedStatus());
    EXPECT_TRUE(Card(1).canBuy) << "the player may try again";

    Profile().playerDataPath = goodPath;
    Buy(1);
    EXPECT_EQ(Saved().coins, 500 - Price("HairTab", 1));
}

// A list built before the profile changed may offer a style the player has since come to own;
// tapping it charges nothing.
TEST_F(Shop, StyleOwnedSinceTheListWasBuiltIsNotChargedAgain) {
    Owned owned;
    owned.coins = 500;
    Open(owned);
    Tab("HairTab");
    Profile().AddItemToHairStyles(3);
    Buy(3);
    EXPECT_EQ(Profile().GetUserCoins(), 500);
    EXPECT_EQ(Profile().GetHairStylesList().size(), 2u);
}

// The cards scroll under the finger; a drag that starts on a buy button buys nothing, and a fling
// carries the list on to its end.
TEST_F(Shop, DraggingTheCardsScrollsWithoutBuying) {
    Owned owned;
    owned.coins = 1000;
    Open(owned);
    Tab("HairTab");
    engine().RunFrames(30);  // controls that just appeared ignore presses for a moment
    auto* scroll = engine().Find("MainCanvas/ShopScroll")->GetComponent<paso::ScrollRect>();
    const paso::Vector2 start = world->renderer->ScreenRectOf(Card(1).buyButton->gameObject())->center();
    paso::Vector2 at = start;
    world->input->InjectPointerMove(at);
    world->input->InjectPointerDown(at);
    engine().Step();
    for (int i = 0; i < 6; ++i) {
        at = at + paso::Vector2{-40, 0};
        world->input->InjectPointerMove(at);
        engine().Step();
    }
    world->input->InjectPointerUp(at);
    engine().Step();
    EXPECT_EQ(Profile().GetUserCoins(), 1000) << "the drag is not a tap on the button";
    EXPECT_GT(scroll->normalizedPosition().x, 0.0f);
    engine().RunFrames(120);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-3f) << "the fling reaches the last card";

    world->input->InjectWheel(start, {0, 30});
    engine().Step();
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.0f, 1e-3f) << "the wheel scrolls back to the first";
}

}  // namespace
}  // namespace items_test
