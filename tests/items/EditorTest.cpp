// The avatar editor as the game builds it, with the shipped catalogues: the energy panel's split,
// marks and animated healing, the nickname rule, gender, tones, slots and potions used up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ItemsWorld.h"
#include "items/AvatarCanvasController.h"
#include "items/ContainerTouchBehaviour.h"
#include "items/ItemCatalogue.h"
#include "items/PanelStats.h"
#include "items/ScrollviewBehaviour.h"
#include "items/SkinToneBehaviour.h"
#include "items/SkinTonePanelBehaviuor.h"
#include "items/StatsPanelBehaviour.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteFrames.h"
#include "platform/ui/Text.h"
#include "play/Player.h"
#include "profile/PlayerRanks.h"
#include "scenes/AvatarScreen.h"

namespace items_test {
namespace {

constexpr const char* kCanvas = "MainCanvas/";
constexpr const char* kPanel = "MainCanvas/StatsPanel/";

class Editor : public ItemsWorld {
protected:
    // Loads the editor over the profile; `slots`, when given, replaces the rank's slot count.
    void Open(const Owned& owned, int slots = 0) {
        WriteProfile(owned);
        engine().AddSystem(std::make_unique<paso::PhysicsWorld>());
        engine().RegisterScene(AvatarScreen::kSceneName, AvatarScreen::Build);
        ASSERT_TRUE(engine().LoadSceneNow(AvatarScreen::kSceneName));
        if (slots > 0) {
            auto* ranks = engine().FindObjectOfType<PlayerRanks>(true);
            ranks->ranks[owned.rank].slots = slots;
            ranks->SetRankProperties(owned.rank);
        }
        engine().Step();
        editor = engine().FindObjectOfType<AvatarCanvasController>();
        stats = engine().FindObjectOfType<StatsPanelBehaviour>();
        ASSERT_TRUE(editor && stats);
    }
    // Frames until the bar stops, at most ten seconds of them.
    int Animate() {
        int frames = 0;
        while (stats->IsAnimating() && frames < 600) {
            engine().Step();
            ++frames;
        }
        EXPECT_FALSE(stats->IsAnimating()) << "the bar never stopped";
        return frames;
    }
    std::string Percent() { return stats->energyLevelObject->text; }
    int FilledMarks() {
        int n = 0;
        for (const auto& mark : stats->slots) {
            if (mark->GetComponent<paso::Image>()->color == stats->enabledSlotColor) ++n;
        }
        return n;
    }
    bool Shown(const std::string& path) {
        paso::GameObject* o = engine().Find(path, true);
        EXPECT_TRUE(o) << path;
        return o && o->activeInHierarchy();
    }
    bool InputOn() { return engine().FindObjectOfType<paso::EventSystem>(true)->gameObject().activeSelf(); }
    paso::Button& ButtonAt(const std::string& path) {
        return *engine().Find(path, true)->GetComponent<paso::Button>();
    }
    ContainerTouchBehaviour& Slot(const char* name) {
        return *engine().Find(kCanvas + std::string(name), true)->GetComponent<ContainerTouchBehaviour>();
    }
    std::string SlotPicture(const char* name) { return Slot(name).itemImage->sprite.path; }

    AvatarCanvasController* editor = nullptr;
    StatsPanelBehaviour* stats = nullptr;
};

// A full bar is preferred to a fresh slot: a whole number counts one slot less and a full bar.
TEST(EnergySplit, WholeNumbersKeepAFullBar) {
    const struct {
        float energy;
        int slots;
        float bar;
    } cases[] = {{2.35f, 2, 0.35f}, {3.0f, 2, 1.0f}, {1.0f, 0, 1.0f},   {0.0f, 0, 0.0f},
                 {0.2f, 0, 0.2f},   {4.0f, 3, 1.0f}, {0.99f, 0, 0.99f}, {1.01f, 1, 0.01f}};
    for (const auto& c : cases) {
        const auto split = StatsPanelBehaviour::SplitEnergy(c.energy);
        EXPECT_EQ(split.slots, c.slots) << c.energy;
        EXPECT_NEAR(split.bar, c.bar, 1e-5f) << c.energy;
    }
}

// The panel as it opens: one mark per slot after the first, filled for the full slots, the bar's
// percentage, and the potion button hidden only when the energy is full (bar and every mark).
TEST_F(Editor, SetUpDrawsMarksBarAndPercentage) {
    const struct {
        int slots;  // N
        float energy;
        int marks, filled;
        const char* percent;
        bool energyButton;
    } cases[] = {
        {3, 3.0f, 2, 2, "100 / 100", false},  // full: a potion would be spent for nothing
        {3, 2.35f, 2, 2, "35 / 100", true},  {3, 0.0f, 2, 0, "0 / 100", true},
        {4, 1.0f, 3, 0, "100 / 100", true},  {4, 2.5f, 3, 2, "50 / 100", true},
        {1, 1.0f, 0, 0, "100 / 100", false},  // one slot: no marks at all
        {1, 0.4f, 0, 0, "40 / 100", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, energy " + std::to_string(c.energy));
        world = std::make_unique<World>();
        Owned owned;
        owned.energy = c.energy;
        Open(owned, c.slots);
        EXPECT_EQ(stats->energySlots, c.slots);
        EXPECT_EQ(static_cast<int>(stats->slots.size()), c.marks);
        EXPECT_EQ(FilledMarks(), c.filled);
        EXPECT_EQ(Percent(), c.percent);
        EXPECT_EQ(Shown(std::string(kPanel) + "EnergyButton"), c.energyButton);
        EXPECT_EQ(Shown(std::string(kPanel) + "EnergyFull"), !c.energyButton) << "full energy says so";
        if (c.marks > 0) {
            // The marks and their 1 % gaps fill the container from edge to edge.
            const float L = stats->slotContainerRect->size().x;
            const auto* first = stats->slots.front()->GetComponent<paso::RectTransform>();
            const auto* last = stats->slots.back()->GetComponent<paso::RectTransform>();
            EXPECT_NEAR(first->anchoredPosition().x - first->size().x / 2, -L / 2 + 0.01f * L, 0.01f);
            EXPECT_NEAR(last->anchoredPosition().x + last->size().x / 2, L / 2 - 0.01f * L, 0.01f);
        }
    }
}

// A potion's healing: stored the moment it is used, then shown by the bar, which spills into the
// next mark when the potion heals more than the bar takes; input is off until it stops.
TEST_F(Editor, HealingFillsTheBarAndSpillsIntoTheNextSlot) {
    const struct {
        const char* what;
        int slots;
        float energy, healing;
        float stored;
        int filled;
        const char* percent;
        bool full;  // the potion list and button hidden at the end
    } cases[] = {
        {"nearly empty, a whole slot", 3, 0.2f, 1.0f, 1.2f, 1, "20 / 100", false},
        {"empty, two slots", 3, 0.0f, 2.0f, 2.0f, 1, "100 / 100", false},
        {"a full bar first fills its mark", 4, 1.0f, 0.5f, 1.5f, 1, "50 / 100", false},
        {"a leftover past the last slot is dropped", 3, 2.5f, 1.0f, 3.0f, 2, "100 / 100", true},
        {"a full last slot takes nothing", 3, 3.0f, 0.5f, 3.0f, 2, "100 / 100", true},
        {"a leftover of 1 % or less is dropped", 3, 0.995f, 0.01f, 1.0f, 0, "100 / 100", false},
        {"one slot", 1, 0.3f, 1.0f, 1.0f, 0, "100 / 100", true},
        {"within the bar", 3, 1.25f, 0.5f, 1.75f, 1, "75 / 100", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<World>();
        Owned owned;
        owned.energy = c.energy;
        Open(owned, c.slots);
        stats->RecoverHealth(c.healing);
        EXPECT_NEAR(Saved().avatar.currentEnergy, c.stored, 1e-4f) << "stored before the bar moves";
        EXPECT_TRUE(stats->IsAnimating());
        EXPECT_FALSE(InputOn()) << "no input while the bar moves";
        Animate();
        EXPECT_TRUE(InputOn());
        EXPECT_EQ(FilledMarks(), c.filled);
        EXPECT_EQ(Percent(), c.percent);
        EXPECT_NEAR(stats->currentEnergyLevel + static_cast<float>(stats->currentSlots), c.stored, 1e-4f);
        EXPECT_NEAR(Saved().avatar.currentEnergy, c.stored, 1e-4f);
        EXPECT_EQ(Shown(std::string(kPanel) + "EnergyButton"), !c.full);
        EXPECT_EQ(Shown(std::string(kPanel) + "EnergyFull"), c.full);
    }
}

// From nearly empty the bar rises to 100 %, the leftover fills the first mark, and the bar
// starts again at 0 % and rises to 20 %.
TEST_F(Editor, TheBarRestartsInTheNextSlot) {
    Owned owned;
    owned.energy = 0.2f;
    Open(owned, 3);
    stats->RecoverHealth(1.0f);
    bool sawFull = false, sawRestart = false;
    int previous = 20;
    for (int frame = 0; frame < 600 && stats->IsAnimating(); ++frame) {
        engine().Step();
        const int now = std::stoi(Percent());
        if (now < previous) {
            // The frame that reaches the top fills the mark and empties the bar at once.
            sawFull = previous >= 98;
            EXPECT_TRUE(sawFull) << "the bar restarts only once it was full, not at " << previous;
            EXPECT_EQ(FilledMarks(), 1);
            sawRestart = true;
        }
        previous = now;
    }
    EXPECT_TRUE(sawFull && sawRestart);
    EXPECT_EQ(Percent(), "20 / 100");
}

// The Use button of the energy button's list: a potion counts down in the profile, heals, and the
// last one of a kind leaves the profile; the energy reaching full hides the list and the button.
TEST_F(Editor, PotionsUsedFromTheEnergyButton) {
    Owned owned;
    owned.energy = 1.5f;
    owned.potions = {{0, 3}, {1, 1}};
    Open(owned, 4);
    const int heal0 = ItemCatalogue::Shared().potions[0]->GetHealingValue();
    const int heal1 = ItemCatalogue::Shared().potions[1]->GetHealingValue();
    ButtonAt(std::string(kPanel) + "EnergyButton").Press();
    engine().Step();
    auto* list = engine().FindObjectOfType<ScrollviewBehaviour>(true);
    ASSERT_TRUE(list && list->gameObject().activeInHierarchy());
    ASSERT_EQ(list->scrollItems.size(), 2u);

    const struct {
        int item;
        std::size_t entries;
        int quantityOfFirst;
        float energy;
    } cases[] = {{0, 2, 2, 1.5f + heal0 / 100.0f}, {1, 1, 2, 1.5f + (heal0 + heal1) / 100.0f}};
    for (const auto& c : cases) {
        paso::GameObject* item = engine().Find(
            std::string(kCanvas) + "Inventory/Viewport/Content/EditorItem" + std::to_string(c.item));
        ASSERT_TRUE(item) << c.item;
        list->SelectItem(*item);
        list->useButton->Press();
        Animate();
        const auto saved = Saved();
        EXPECT_EQ(saved.inventory.size(), c.entries) << c.item;
        EXPECT_EQ(saved.inventory[0].quantity, c.quantityOfFirst) << c.item;
        EXPECT_NEAR(saved.avatar.currentEnergy, std::min(c.energy, 4.0f), 1e-4f) << c.item;
        EXPECT_FALSE(Shown(std::string(kCanvas) + "Inventory/EmptyHint"));
    }
}

// A child without potions is told where they come from instead of seeing an empty list; so is one
// who has just used the last.
TEST_F(Editor, AnEmptyPotionListSaysWhereToGetThem) {
    const std::string hint = std::string(kCanvas) + "Inventory/EmptyHint";
    Owned owned;
    owned.energy = 1.0f;
    Open(owned);
    ButtonAt(std::string(kPanel) + "EnergyButton").Press();
    engine().Step();
    EXPECT_TRUE(Shown(hint));
    Slot("HairSlot").OnClick();
    engine().Step();
    EXPECT_FALSE(Shown(hint)) << "the hair list is never empty";

    world = std::make_unique<World>();
    owned.potions = {{2, 1}};
    Open(owned);
    ButtonAt(std::string(kPanel) + "EnergyButton").Press();
    engine().Step();
    EXPECT_FALSE(Shown(hint));
    auto* list = engine().FindObjectOfType<ScrollviewBehaviour>(true);
    list->SelectItem(*engine().Find(std::string(kCanvas) + "Inventory/Viewport/Content/EditorItem2"));
    list->useButton->Press();
    Animate();
    EXPECT_TRUE(Shown(hint)) << "after the last potion";
}

// The nickname: four characters or more, counted as characters (code points), not bytes; a
// refused one shows the name stored last; spaces around it do not count.
TEST_F(Editor, NicknameNeedsFourCharacters) {
    Owned owned;
    owned.nickName = "Leo1";
    Open(owned);
    paso::InputField& field = *stats->nameTextArea;
    EXPECT_FALSE(field.interactable()) << "the name is changed through its pencil";
    const struct {
        const char* typed;
        const char* shown;
        bool refused;
    } cases[] = {
        {"Leo", "Leo1", true},
        {"Begoña", "Begoña", false},
        {"ab", "Begoña", true},   // the name stored last, not the one the screen opened with
        {"ñññ", "Begoña", true},  // six bytes, three characters
        {"Iñés", "Iñés", false},
        {"😀😀😀😀", "😀😀😀😀", false},
        {"   ab   ", "😀😀😀😀", true},
        {"  Luna  ", "Luna", false},
        {"Maximiliano Sol", "Maximiliano Sol", false},
    };
    for (const auto& c : cases) {
        ButtonAt(std::string(kPanel) + "EditNameButton").Press();
        EXPECT_TRUE(field.interactable());
        EXPECT_FALSE(stats->editNameButtonComponent->interactable());
        field.SetText(c.typed);
        field.DeactivateInputField();
        engine().Step();
        EXPECT_EQ(field.text(), c.shown) << c.typed;
        EXPECT_EQ(Saved().avatar.nickName, c.shown) << c.typed;
        EXPECT_FALSE(field.interactable());
        EXPECT_TRUE(stats->editNameButtonComponent->interactable());
        EXPECT_EQ(stats->nameWarning->text.empty(), !c.refused) << c.typed;
    }
}

// A gender change keeps the worn ids and dresses the avatar and the slots in the other gender's
// variants; the button of the chosen gender is the one that cannot be pressed.
TEST_F(Editor, GenderChangeKeepsTheLooksIds) {
    Owned owned;
    owned.hair = {0, 3};
    owned.skins = {0, 2};
    owned.hairStyle = 3;
    owned.skin = 2;
    owned.skinTone = 1;
    Open(owned);
    const ItemCatalogue& catalogue = ItemCatalogue::Shared();
    auto* avatar = engine().FindObjectOfType<Player>();
    ASSERT_TRUE(avatar);
    const struct {
        const char* button;
        int gender;
    } cases[] = {{"FemaleButton", 1}, {"MaleButton", 0}, {"FemaleButton", 1}};
    for (const auto& c : cases) {
        ButtonAt(std::string(kCanvas) + c.button).Press();
        engine().Step();
        const auto saved = Saved();
        EXPECT_EQ(saved.avatar.gender, c.gender);
        EXPECT_EQ(saved.avatar.hairStyle, 3);
        EXPECT_EQ(saved.avatar.skin, 2);
        EXPECT_EQ(saved.avatar.skinTone, 1);
        EXPECT_EQ(avatar->gender, c.gender);
        EXPECT_EQ(avatar->bodyHairs[0]->frame(), c.gender + 2 * 3) << "the style's variant for the gender";
        EXPECT_EQ(avatar->bodySkins[0]->frame(), c.gender + 2 * 2);
        EXPECT_EQ(avatar->bodyTones[0]->frame(), c.gender + 2 * 1);
        const bool girl = c.gender == 1;
        EXPECT_EQ(SlotPicture("HairSlot"),
                  (girl ? catalogue.girlHairStyles : catalogue.boyHairStyles)[3]->GetIcon().path);
        EXPECT_EQ(SlotPicture("SkinSlot"),
                  (girl ? catalogue.girlSkins : catalogue.boySkins)[2]->GetIcon().path);
        EXPECT_EQ(ButtonAt(std::string(kCanvas) + "MaleButton").interactable(), girl);
        EXPECT_EQ(ButtonAt(std::string(kCanvas) + "FemaleButton").interactable(), !girl);
        EXPECT_EQ(Slot("HairSlot").gender, c.gender);
    }
}

// A slot's list: the worn item chosen, a pick worn and shown in the slot at once, OK shown and
// never Use; the hair list's tones: a tap wears the tone, a second tap keeps its frame.
TEST_F(Editor, SlotsAndTonesPutLooksOnAtOnce) {
    Owned owned;
    owned.hair = {0, 2, 5};
    owned.potions = {{1, 2}};
    owned.hairStyle = 2;
    owned.energy = 1.0f;
    Open(owned);
    // The energy button's list left Use shown; a slot's list shows OK instead.
    ButtonAt(std::string(kPanel) + "EnergyButton").Press();
    engine().Step();
    auto* list = engine().FindObjectOfType<ScrollviewBehaviour>(true);
    list->SelectItem(*engine().Find(std::string(kCanvas) + "Inventory/Viewport/Content/EditorItem1"));
    ASSERT_TRUE(list->use->activeSelf());

    Slot("HairSlot").OnClick();
    engine().Step();
    EXPECT_TRUE(list->ok->activeSelf());
    EXPECT_FALSE(list->use->activeSelf()) << "a slot's list never uses a potion";
    EXPECT_TRUE(Shown(std::string(kCanvas) + "Inventory/SkinTonePanel"));
    EXPECT_EQ(list->selectedItem->name(), "EditorItem2") << "the worn style is chosen";
    list->SelectItem(*engine().Find(std::string(kCanvas) + "Inventory/Viewport/Content/EditorItem5"));
    engine().Step();
    EXPECT_EQ(Saved().avatar.hairStyle, 5);
    EXPECT_EQ(SlotPicture("HairSlot"), ItemCatalogue::Shared().boyHairStyles[5]->GetIcon().path);
    EXPECT_EQ(engine().FindObjectOfType<Player>()->bodyHairs[0]->frame(), 2 * 5);

    auto* tones = engine().FindObjectOfType<SkinTonePanelBehaviuor>();
    const auto tone = [&](int id) -> SkinToneBehaviour& {
        return *engine()
                    .Find(std::string(kCanvas) + "Inventory/SkinTonePanel/Tone" + std::to_string(id))
                    ->GetComponent<SkinToneBehaviour>();
    };
    EXPECT_TRUE(tone(0).boarder->activeSelf()) << "the worn tone is framed";
    for (int id : {3, 3, 1}) {
        tones->SelectItem(tone(id));
        engine().Step();
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(tone(other).boarder->activeSelf(), other == id) << "tap " << id << ", tone " << other;
        EXPECT_EQ(Saved().avatar.skinTone, id);
        EXPECT_EQ(engine().FindObjectOfType<Player>()->bodyTones[0]->frame(), 2 * id);
    }

    ButtonAt(std::string(kCanvas) + "Inventory/OkButton").Press();
    engine().Step();
    EXPECT_FALSE(Shown(std::string(kCanvas) + "Inventory")) << "OK closes the list and its tones";
}

// What a pick from a list puts on: "Body" is a hair style like "Hair"; the item slot's potion waits
// for the profile's next save; an unknown type changes nothing.
TEST_F(Editor, ItemTypesPutOnWhatTheyName) {
    Owned owned;
    owned.hair = {0, 3, 5};
    owned.skins = {0, 1};
    Open(owned);
    auto* avatar = engine().FindObjectOfType<Player>();
    const struct {
        const char* type;
        int id;
        int hair, skin, itemSlot;  // in the profile afterwards
        bool saved;
    } cases[] = {
        {"Hair", 3, 3, 0, 0, true},     {"Body", 5, 5, 0, 0, true},   {"Skin", 1, 5, 1, 0, true},
        {"Potions", 2, 5, 1, 2, false}, {"Shoes", 4, 5, 1, 2, false},
    };
    for (const auto& c : cases) {
        const auto before = Saved();
        editor->UpdateAvatarItem(c.type, c.id);
        engine().Step();
        const auto& avatarRecord = Profile().playerData->avatar;
        EXPECT_EQ(avatarRecord.hairStyle, c.hair) << c.type;
        EXPECT_EQ(avatarRecord.skin, c.skin) << c.type;
        EXPECT_EQ(avatarRecord.itemSlot, c.itemSlot) << c.type;
        EXPECT_EQ(avatar->bodyHairs[0]->frame(), 2 * c.hair) << c.type;
        EXPECT_EQ(avatar->bodySkins[0]->frame(), 2 * c.skin) << c.type;
        const auto after = Saved();
        EXPECT_EQ(after.avatar.hairStyle, c.saved ? c.hair : before.avatar.hairStyle) << c.type;
        EXPECT_EQ(after.avatar.itemSlot, before.avatar.itemSlot) << c.type << ": written at the next save";
    }
    EXPECT_EQ(Slot("HairSlot").elementID, 5) << "a \"Body\" pick shows in the hair slot";
    EXPECT_EQ(Slot("ItemSlot").elementID, 2);
}

// The stats pop-up reads the profile each time it is shown and shrinks away on its close button.
TEST_F(Editor, StatsPopUpShowsTheCounters) {
    Owned owned;
    Open(owned);
    Profile().UpdateMedalConditionSteps(12345);
    Profile().UpdateMedalConditionLevelsPlayed();
    Profile().UpdateMedalConditionBeatedRodiri();
    Profile().UpdateUserTotalExp(500);
    ButtonAt(std::string(kPanel) + "StatsButton").Press();
    engine().Step();
    ASSERT_TRUE(Shown(std::string(kCanvas) + "PanelStats"));
    auto* popUp = engine().FindObjectOfType<PanelStats>();
    EXPECT_EQ(popUp->stepsText->text, "12345");
    EXPECT_EQ(popUp->levelsText->text, "1");
    EXPECT_EQ(popUp->rodiriText->text, "1");
    EXPECT_EQ(popUp->zorarizText->text, "0");
    EXPECT_EQ(popUp->currentRankText->text, "E");
    EXPECT_EQ(popUp->nextRankText->text, "D");
    const auto max = static_cast<float>(engine().FindObjectOfType<PlayerRanks>(true)->GetMaxExp());
    EXPECT_NEAR(popUp->expBar->fillAmount(), 500.0f / max, 1e-5f);
    ButtonAt(std::string(kCanvas) + "PanelStats/Panel/CloseButton").Press();
    engine().Step();
    EXPECT_TRUE(Shown(std::string(kCanvas) + "PanelStats")) << "it shrinks away first";
    for (int i = 0; i < 30; ++i) engine().Step();
    EXPECT_FALSE(Shown(std::string(kCanvas) + "PanelStats"));
}

}  // namespace
}  // namespace items_test
