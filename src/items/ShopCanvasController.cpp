/*
 * Runs the shop's tabs and carries out its purchases. A tab tap goes through EnableScroll, which
 * marks the tab and has the scroll list build its cards. A card reads the balance through
 * GetUserCurrency and sends its purchase to AddItem. AddItem changes the shared player profile in
 * memory, saves it and waits for the result, and puts the earlier profile back when the save
 * fails. Start has to run first, because the references to the profile and catalogues are filled
 * there.
 */
#include "items/ShopCanvasController.h"

#include <algorithm>

#include "items/ItemCatalogue.h"
#include "items/ScrollviewBehaviour.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"

namespace paso::game {

namespace {

// A linear search by itemID alone; an empty list gives false.
template <class List>
bool Owns(const List& list, int itemID) {
    return std::any_of(list.begin(), list.end(), [itemID](const auto& e) { return e.itemID == itemID; });
}

}  // namespace

void ShopCanvasController::Start() {
    itemsSpecs = engine().FindObjectOfType<ItemsSpecs>(true);
    playerData = engine().FindObjectOfType<PlayerDataController>(true);
    characterElements = engine().FindObjectOfType<CharacterElements>(true);
    SetButtonsBehaviour();
}

// Clearing the listeners first lets this run more than once without one tap opening the list
// twice. A tab with no button is skipped, and the others are still wired.
void ShopCanvasController::SetButtonsBehaviour() {
    const Ref<ShopCanvasController> self(this);
    for (const auto& [button, id] :
         {std::pair{hairs, "Hair"}, std::pair{skins, "Skin"}, std::pair{potions, "Potions"}}) {
        Button* b = button.Get();
        if (!b) continue;
        b->onClick.RemoveAllListeners();
        // The listener outlives this loop, so it captures its own string with the tab name.
        const std::string tab = id;
        b->onClick.AddListener([self, tab] {
            if (self) self->EnableScroll(tab);
        });
        b->onClick.AddListener([self] {
            if (self) self->FilterShopElements();
        });
    }
}

void ShopCanvasController::FilterShopElements() {
    if (CharacterElements* looks = characterElements.Get()) {
        looks->FilterSkins();
        looks->FilterHairStyles();
    }
}

// The tab buttons and marks change even when the list or the profile is absent; only the filling
// of the list needs both. An ID that matches no tab leaves all three buttons active and all marks
// hidden.
void ShopCanvasController::EnableScroll(const std::string& ID) {
    if (Button* b = hairs.Get()) b->SetInteractable(ID != "Hair");
    if (Button* b = skins.Get()) b->SetInteractable(ID != "Skin");
    if (Button* b = potions.Get()) b->SetInteractable(ID != "Potions");
    if (GameObject* mark = hairsMark.Get()) mark->SetActive(ID == "Hair");
    if (GameObject* mark = skinsMark.Get()) mark->SetActive(ID == "Skin");
    if (GameObject* mark = potionsMark.Get()) mark->SetActive(ID == "Potions");
    ScrollviewBehaviour* list = shopScroll.Get();
    PlayerDataController* profile = playerData.Get();
    if (!list || !profile) return;
    list->gameObject().SetActive(true);
    // The null slot tells the list that no avatar slot opened it.
    list->InitScroll(ID, profile->GetAvatarGender(), nullptr);
}

// Without a profile the balance counts as 0, so a card with a price above 0 can't be bought.
int ShopCanvasController::GetUserCurrency(const std::string& currencyType) const {
    const PlayerDataController* profile = playerData.Get();
    if (!profile) return 0;
    return currencyType == ItemCatalogue::kCoins ? profile->GetUserCoins() : profile->GetUserGems();
}

// Only the catalogue of the given kind is filtered again; another itemType does nothing.
void ShopCanvasController::Refilter(const std::string& itemType) {
    if (itemType == "Hair" && characterElements) characterElements->FilterHairStyles();
    if (itemType == "Skin" && characterElements) characterElements->FilterSkins();
    if (itemType == "Potions" && itemsSpecs) itemsSpecs->FilterPotions();
}

// Potions are left out of the ownership check because they stack: each purchase adds one more of
// the same itemID. The card has compared the balance with the price before it calls here.
bool ShopCanvasController::AddItem(const std::string& itemType, int itemID, const std::string& currencyType,
                                   int price) {
    PlayerDataController* profile = playerData.Get();
    if (!profile) return false;
    // A list built before the profile last changed may still offer an item the player owns.
    if ((itemType == "Hair" && Owns(profile->GetHairStylesList(), itemID)) ||
        (itemType == "Skin" && Owns(profile->GetEquipmentList(), itemID))) {
        Log::Info("shop: " + itemType + " " + std::to_string(itemID) +
                  " is owned already; nothing is charged");
        return false;
    }
    // A full copy of the profile data, taken before the charge so that a failed save can undo the
    // price and the item together.
    const PlayerDataController::PlayerData before = *profile->playerData;
    // The charge goes first: the inventory's own save then holds the potion and its price together.
    if (currencyType == ItemCatalogue::kCoins) {
        // The update takes a change, not a new balance: a price of 30 is passed as -30.
        profile->UpdateUserCoins(-price);
    } else if (currencyType == ItemCatalogue::kGems) {
        profile->UpdateUserGems(-price);
    }
    if (itemType == "Hair") {
        profile->AddItemToHairStyles(itemID);
    } else if (itemType == "Skin") {
        profile->AddItemToEquipment(itemID);
    } else if (itemType == "Potions") {
        profile->AddItemToInventory(itemID, 1);
    }
    Refilter(itemType);
    profile->SavePlayerData();
    // A purchase is a tap in the shop, not a frame of play: it waits for the disk to know.
    if (!profile->WaitForSaves()) {
        // Every save of this purchase wrote the price and the item together, so the file holds
        // either the whole purchase or none of it; the profile in memory goes back to none.
        Log::Error("shop: the purchase of " + itemType + " " + std::to_string(itemID) +
                   " could not be saved; the balance and the items stay as they were");
        *profile->playerData = before;
        // The first Refilter ran with the item added, so the filter has to run again on the
        // restored profile.
        Refilter(itemType);
        // Hands the restored profile to the save as well; its outcome isn't waited for, and the
        // purchase is reported as failed either way.
        profile->SavePlayerData();
        return false;
    }
    return true;
}

std::string ShopCanvasController::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    for (const auto& [key, button] :
         {std::pair{"hairs", hairs}, std::pair{"skins", skins}, std::pair{"potions", potions}}) {
        w.Key(key);
        w.Bool(button && button->interactable());
    }
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
