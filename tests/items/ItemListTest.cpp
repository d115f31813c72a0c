// The item list in the avatar editor: the visible area per list, preselection from a slot, taps
// that select and deselect, and potions used up to the last one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ItemsWorld.h"
#include "items/AvatarCanvasController.h"
#include "items/CharacterElements.h"
#include "items/ContainerTouchBehaviour.h"
#include "items/ItemsSpecs.h"
#include "items/ScrollViewImageBehaviour.h"
#include "items/ScrollviewBehaviour.h"
#include "items/SkinTonePanelBehaviuor.h"
#include "items/StatsPanelBehaviour.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "profile/PlayerRanks.h"

namespace items_test {
namespace {

using paso::GameObject;
using paso::RectTransform;
using paso::UiBuilder;

// The positions and widths expected below are multiples of this: with 200, the first item sits at
// 110 and the next ones follow 250 apart.
constexpr float kItemWidth = 200.0f;

// Serves as the builder of the list's item template, so it has to fill in the references that
// ScrollViewImageBehaviour holds to its child objects.
void BuildEditorItem(GameObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    // Both anchors lie on the middle of the parent's left edge, so an item's anchored x is its
    // distance from the left end of the content, which is what X reads.
    rect.SetAnchors({0, 0.5f}, {0, 0.5f});
    rect.SetSizeDelta({kItemWidth, 200});
    root.AddComponent<paso::Image>();
    auto& item = root.AddComponent<ScrollViewImageBehaviour>();
    item.item = UiBuilder::CreateImage(root.transform(), "Picture", paso::Sprite{}, {150, 150}).gameObject();
    GameObject& tags = UiBuilder::CreateRect(root.transform(), "PotionTags", {200, 60});
    tags.SetActive(false);
    item.potionTags = tags;
    item.potionQuantity = UiBuilder::CreateLabel(tags.transform(), "Quantity", "", 30, {80, 40});
    item.healingValue = UiBuilder::CreateLabel(tags.transform(), "Healing", "", 30, {80, 40});
    // The frame is 10 larger than the 200 item, so it stands out by 5 on each side. It starts
    // inactive, and its active state is what Selected reports as the selection.
    GameObject& border = UiBuilder::CreateRect(root.transform(), "Border", {210, 210});
    border.SetActive(false);
    item.border = border;
}

// Holds a small editor scene around one list. The pointers below stay null until Start has run, so
// each test fills an Owned and calls Start before anything else.
class EditorList : public ItemsWorld {
protected:
    void Start(const Owned& owned) {
        // The profile is written before PlayerDataController is created, so the owned items are in
        // place when it comes up.
        WriteProfile(owned);
        GameObject& shared = engine().CreateObject("PlayerData");
        shared.AddComponent<PlayerRanks>();
        shared.AddComponent<PlayerDataController>();
        GameObject& items = engine().CreateObject("Items");
        looks = &items.AddComponent<CharacterElements>();
        // The catalogues hold more than the tests own, so a list that showed the catalogue instead
        // of the player's items would have the wrong count.
        looks->boyHairStyles = Records<HairConfig>({0, 1, 2, 3});
        looks->girlHairStyles = Records<HairConfig>({0, 1, 2, 3});
        looks->boySkins = Records<SkinConfig>({0, 1});
        looks->girlSkins = Records<SkinConfig>({0, 1});
        specs = &items.AddComponent<ItemsSpecs>();
        specs->potions = Records<PotionsConfig>({0, 1, 2});
        // Potions 0, 1 and 2 heal 50, 100 and 150, so a mixed-up potion shows in the label and in
        // the energy.
        for (int i = 0; i < 3; ++i) specs->potions[i]->healingValue = 50 * (i + 1);
        // The filters work on the lists filled above and therefore have to come after them.
        looks->FilterHairStyles();
        looks->FilterSkins();
        specs->FilterPotions();

        GameObject& canvas = UiBuilder::CreateCanvas(engine());
        UiBuilder::CreateEventSystem(engine());
        editor = &canvas.AddComponent<AvatarCanvasController>();
        stats = &canvas.AddComponent<StatsPanelBehaviour>();
        stats->avatarCanvasController = editor;
        // The marks of the further slots, which the healing spills into.
        stats->slotsContainer =
            UiBuilder::CreateImage(canvas.transform(), "Slots", paso::Sprite{}, {400, 50});
        stats->energySlotTemplate =
            paso::Template{"Mark", [](GameObject& mark) {
                               mark.AddComponent<RectTransform>().SetSizeDelta({90, 50});
                               mark.AddComponent<paso::Image>();
                           }};
        editor->statsPanelBehaviour = stats;
        tones = &UiBuilder::CreateRect(canvas.transform(), "Tones", {200, 400})
                     .AddComponent<SkinTonePanelBehaviuor>();

        GameObject& background = UiBuilder::CreateRect(canvas.transform(), "Inventory", {1000, 300});
        background.SetActive(false);  // the list's own Awake runs once it is wired, as in a scene
        // The starting width of 800 is neither of the widths the list sets, 730 and 830, so a list
        // that left the area alone would fail; the height of 260 is expected to stay.
        GameObject& view = UiBuilder::CreateRect(background.transform(), "View", {800, 260});
        GameObject& content = UiBuilder::CreateRect(view.transform(), "Content", {0, 0});
        // With the pivot on the left edge, the content grows to the right when its width is set,
        // and the items keep their distance from the start.
        content.GetComponent<RectTransform>()->SetPivot({0, 0.5f});
        list = &background.AddComponent<ScrollviewBehaviour>();
        list->sceneName = ScrollviewBehaviour::kHomeScene;
        list->statsPanelBehaviour = stats;
        list->skinTonePanelBehaviuor = *tones;
        list->scrollBackgroundRect = background.GetComponent<RectTransform>();
        list->scrollViewRect = view.GetComponent<RectTransform>();
        list->container = content;
        list->scrollItemTemplate = paso::Template{"Item", BuildEditorItem};
        list->ok = UiBuilder::CreateButton(canvas.transform(), "Ok", "OK", {100, 100}).gameObject();
        list->use = UiBuilder::CreateButton(canvas.transform(), "Use", "Usar", {100, 100}).gameObject();
        // OK visible and Use hidden is the state without a selection.
        list->use->SetActive(false);
        background.SetActive(true);
        // The slot has no container name or element yet; a test that opens the list from a slot
        // sets both before InitScroll.
        slot = &canvas.AddComponent<ContainerTouchBehaviour>();
        engine().Step();
    }

    // Items are named after their id, not their position, so Item(1) is still the same potion
    // after the one before it has gone. The result of Find is dereferenced at once, so ask only
    // for items in the list; to test that one is absent, call Find directly.
    GameObject& Item(int id) {
        return *engine().Find("Canvas/Inventory/View/Content/Item" + std::to_string(id));
    }
    ScrollViewImageBehaviour& Image(int id) { return *Item(id).GetComponent<ScrollViewImageBehaviour>(); }
    bool Selected(int id) { return Image(id).border->activeSelf(); }
    float X(GameObject& item) { return item.GetComponent<RectTransform>()->anchoredPosition().x; }

    CharacterElements* looks = nullptr;
    ItemsSpecs* specs = nullptr;
    AvatarCanvasController* editor = nullptr;
    StatsPanelBehaviour* stats = nullptr;
    SkinTonePanelBehaviuor* tones = nullptr;
    ScrollviewBehaviour* list = nullptr;
    ContainerTouchBehaviour* slot = nullptr;
};

// The hair list makes room for the tone panel; the others hide it and use a wider area.
TEST_F(EditorList, VisibleAreaAndTonePanelFollowTheList) {
    Owned owned;
    // Two hair styles give two entries, while two potions of kind 1 give a single entry, because
    // the list shows kinds and keeps the number in a label.
    owned.hair = {0, 2};
    owned.potions = {{1, 2}};
    Start(owned);
    // The cases run in order on the same list. Hair comes back after the wide lists to show that
    // the narrow area and the tone panel return, and "Body", for which there are no items, must
    // give an empty list with the wide area.
    const struct {
        const char* type;
        bool tones;
        float width, x;
        std::size_t items;
    } cases[] = {{"Hair", true, 730, 150, 2},
                 {"Skin", false, 830, 33, 1},
                 {"Potions", false, 830, 33, 1},
                 {"Hair", true, 730, 150, 2},
                 {"Body", false, 830, 33, 0}};
    for (const auto& c : cases) {
        list->InitScroll(c.type, 0, nullptr);
        engine().Step();
        EXPECT_EQ(tones->gameObject().activeSelf(), c.tones) << c.type;
        EXPECT_NEAR(list->scrollViewRect->size().x, c.width, 0.01f) << c.type;
        EXPECT_NEAR(list->scrollViewRect->transform().localPosition().x, c.x, 0.01f) << c.type;
        EXPECT_NEAR(list->scrollViewRect->size().y, 260, 0.01f) << "the height stays";
        EXPECT_EQ(list->scrollItems.size(), c.items) << c.type;
        // The content is as wide as its items at 1.25 widths each: two hair styles make 500, one
        // potion 250. The empty list is left out, so its content width is not fixed by this test.
        if (c.items > 0) {
            EXPECT_NEAR(list->container->GetComponent<RectTransform>()->size().x,
                        kItemWidth * 1.25f * c.items, 0.01f);
        }
    }
}

// A list opened from a slot selects the slot's item and keeps it on a second tap; a tap on another
// item puts that one on the avatar; a slot holding −1 selects nothing.
TEST_F(EditorList, SlotPreselectsAndPicksPutTheItemOn) {
    Owned owned;
    owned.hair = {0, 1, 3};
    Start(owned);
    slot->containerName = "Hair";
    // Id 2 is in the catalogue but not owned, so a slot holding it selects nothing, just like −1.
    // Since the list is reused, each case also shows that the previous selection is cleared.
    const struct {
        int elementID;
        int selected;  // −1: none
    } cases[] = {{3, 3}, {0, 0}, {-1, -1}, {2, -1}};
    for (const auto& c : cases) {
        slot->elementID = c.elementID;
        list->InitScroll("Hair", 0, slot);
        engine().Step();
        // Only the owned ids are visited; Item(2) would dereference a null result.
        for (int id : {0, 1, 3})
            EXPECT_EQ(Selected(id), id == c.selected) << "slot " << c.elementID << " item " << id;
        EXPECT_EQ(list->isItemSelected, c.selected >= 0);
    }
    // The last case left nothing selected, so the list is opened again with item 3 selected before
    // the taps.
    slot->elementID = 3;
    list->InitScroll("Hair", 0, slot);
    engine().Step();
    list->SelectItem(Item(3));
    EXPECT_TRUE(Selected(3)) << "a slot's list keeps its selection on a second tap";
    // One tap has to change three things together: the border, the id held by the slot, and the
    // hair style in the saved profile.
    list->SelectItem(Item(1));
    EXPECT_TRUE(Selected(1));
    EXPECT_FALSE(Selected(3));
    EXPECT_EQ(slot->elementID, 1);
    EXPECT_EQ(Saved().avatar.hairStyle, 1) << "the pick is worn and saved";
}

// From the energy button (no slot): a tap selects and swaps OK for Use, a second tap deselects.
TEST_F(EditorList, TappingTheSelectedPotionAgainDeselectsIt) {
    Owned owned;
    owned.potions = {{0, 2}, {2, 1}};
    Start(owned);
    // The null slot is what makes the second tap deselect; with a slot, the same tap keeps the
    // selection.
    list->InitScroll("Potions", 0, nullptr);
    engine().Step();
    EXPECT_TRUE(list->ok->activeSelf());
    EXPECT_FALSE(list->use->activeSelf());
    list->SelectItem(Item(2));
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(list->ok->activeSelf());
    EXPECT_TRUE(list->use->activeSelf());
    // The second tap has to undo all of the first: border, flag and both buttons.
    list->SelectItem(Item(2));
    EXPECT_FALSE(Selected(2));
    EXPECT_FALSE(list->isItemSelected);
    EXPECT_TRUE(list->ok->activeSelf());
    EXPECT_FALSE(list->use->activeSelf());
}

// Using the last potion of a kind shows x0, takes it out of the profile and of the list, and
// moves the others up; the energy grows by the potion's healing.
TEST_F(EditorList, TheLastPotionLeavesTheListAndTheOthersCloseUp) {
    Owned owned;
    // Each pair is an id and a quantity. Kinds 0 and 2 have one potion left, and kind 1 has three,
    // so the same test covers a kind that runs out and one that stays.
    owned.potions = {{0, 1}, {1, 3}, {2, 1}};
    owned.energy = 1.0f;
    Start(owned);
    list->InitScroll("Potions", 0, nullptr);
    engine().Step();
    EXPECT_EQ(Image(1).potionQuantity->text, "x3");
    EXPECT_EQ(Image(1).healingValue->text, "100");
    // Both places are kept as they were before the use, because the remaining items are later
    // compared with them: 0.55 × 200 = 110 for the first and 110 + 250 = 360 for the second.
    const float first = X(Item(0)), second = X(Item(1));
    EXPECT_NEAR(first, 0.55f * kItemWidth, 0.01f);
    EXPECT_NEAR(second - first, 1.25f * kItemWidth, 0.01f);

    // The label is held by reference because its item is about to be removed. It may be read after
    // the press but not after the next Step, when the item is gone.
    paso::Text& lastCount = *Image(0).potionQuantity;
    list->SelectItem(Item(0));
    list->useButton->Press();
    EXPECT_EQ(lastCount.text, "x0");
    // The removal and the closing up are checked only after this frame; the "x0" above had to be
    // read before it.
    engine().Step();
    EXPECT_EQ(engine().Find("Canvas/Inventory/View/Content/Item0"), nullptr) << "the used-up potion is gone";
    EXPECT_NEAR(X(Item(1)), first, 0.01f) << "the next potion takes its place";
    EXPECT_NEAR(X(Item(2)), second, 0.01f);
    EXPECT_TRUE(list->ok->activeSelf());
    EXPECT_FALSE(list->use->activeSelf());
    // The used-up kind must leave the inventory altogether, not stay with a quantity of 0, so the
    // first entry is now kind 1. The size is asserted because that entry is read next.
    const auto saved = Saved();
    ASSERT_EQ(saved.inventory.size(), 2u);
    EXPECT_EQ(saved.inventory[0].itemID, 1);
    // Healing of 50 raised the energy from 1.0 to 1.5, so 100 healing points count as one unit of
    // energy.
    EXPECT_FLOAT_EQ(saved.avatar.currentEnergy, 1.5f);

    // Kind 1 goes from 3 to 2 and therefore stays in the list; its healing of 100 lifts the energy
    // from 1.5 to 2.5. Saved is called again below because the copy above dates from before this
    // use.
    list->SelectItem(Item(1));
    list->useButton->Press();
    engine().Step();
    EXPECT_EQ(Image(1).potionQuantity->text, "x2");
    EXPECT_EQ(Saved().inventory[0].quantity, 2);
    EXPECT_FLOAT_EQ(Saved().avatar.currentEnergy, 2.5f);
}

// The number owned is read back from the label; a potion with none left cannot be used and heals
// nothing.
TEST_F(EditorList, QuantityLabelAndAPotionWithNoneLeft) {
    Owned owned;
    owned.potions = {{0, 1}};
    owned.energy = 1.0f;
    Start(owned);
    list->InitScroll("Potions", 0, nullptr);
    engine().Step();
    ScrollViewImageBehaviour& potion = Image(0);
    // Each x is ignored wherever it stands, so "xx5x" reads as 5 and "12" needs none. Text without
    // a number counts as 0, and a minus sign is kept, so a caller has to expect a negative result.
    const struct {
        const char* text;
        int quantity;
    } cases[] = {{"x1", 1}, {"x0", 0}, {"12", 12}, {"xx5x", 5}, {"x", 0}, {"dos", 0}, {"x-1", -1}};
    for (const auto& c : cases) {
        potion.potionQuantity->text = c.text;
        EXPECT_EQ(potion.GetQuantity(), c.quantity) << c.text;
    }
    // Only the label is changed here; the profile still owns one potion. The press must go by the
    // label, so neither the energy nor the inventory may change.
    potion.potionQuantity->text = "x0";
    list->SelectItem(Item(0));
    list->useButton->Press();
    EXPECT_EQ(potion.potionQuantity->text, "x0");
    EXPECT_FLOAT_EQ(Profile().playerData->avatar.currentEnergy, 1.0f) << "no healing without a potion";
    EXPECT_EQ(Profile().GetInventoryList().size(), 1u);
}

}  // namespace
}  // namespace items_test
