/*
 * Carries an avatar edit to three places that must agree: the avatar on screen, the editor's slots
 * and buttons, and the stored profile. Start reads the profile and pushes its values outward,
 * while the Update methods start from a choice and pass it to the profile and to whatever shows
 * it. Both directions share playerDataController, which is tested before each use, so a scene
 * without a profile gives no crash but stores nothing.
 */
#include "items/AvatarCanvasController.h"

#include <algorithm>

#include "items/ContainerTouchBehaviour.h"
#include "items/SkinTonePanelBehaviuor.h"
#include "items/StatsPanelBehaviour.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "play/Player.h"
#include "profile/Inventory.h"

namespace paso::game {

namespace {

// The avatar cheers for a moment after each change, so a child sees that the tap did something.
constexpr float kCheerSeconds = 0.8f;

// Accepts null, so callers can pass player.Get() without testing it first.
void Cheer(Player* avatar) {
    // A cheer already playing is not started again, so quick taps do not stack routines.
    if (avatar && avatar->GetOnTapStatus()) avatar->Celebrate(kCheerSeconds);
}

}  // namespace

void AvatarCanvasController::Awake() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    playerRanks = engine().FindObjectOfType<PlayerRanks>(true);
}

void AvatarCanvasController::Start() {
    // A lookup that came back empty in Awake gets a second try here, before anything reads the
    // profile.
    if (!playerDataController) playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    PlayerDataController* profile = playerDataController.Get();
    // Without a profile the rest of the setup is skipped, including the gender buttons' handlers.
    if (!profile) return;
    SetRankProperties();
    if (StatsPanelBehaviour* stats = statsPanelBehaviour.Get()) {
        stats->SetProperties(profile->GetAvatarNickName(), profile->GetAvatarRankIndex(),
                             profile->GetAvatarCurrentEnergy());
    }
    // The candidates are loaded before the worn ids are set, so SetProperties can find its picture
    // right away. During this first load a fresh slot still holds -1 and draws nothing.
    SetGenderToContainers();
    SetContainersValues();
    SetSkinToneValues();
    SetGenderButtonsBehaviour();
}

void AvatarCanvasController::SetRankProperties() {
    if (!playerRanks) playerRanks = engine().FindObjectOfType<PlayerRanks>(true);
    if (PlayerRanks* ranks = playerRanks.Get()) {
        if (PlayerDataController* profile = playerDataController.Get())
            ranks->SetRankProperties(profile->GetAvatarRankIndex());
    }
}

void AvatarCanvasController::SetGenderToContainers() {
    PlayerDataController* profile = playerDataController.Get();
    // Gender 0 stands in when there is no profile, the same fallback that
    // SetGenderButtonsBehaviour uses.
    const int gender = profile ? profile->GetAvatarGender() : 0;
    for (const Ref<ContainerTouchBehaviour>& slot :
         {hairContainerBehaviour, skinContainerBehaviour, itemContainerBehaviour}) {
        if (!slot) continue;
        slot->SetAvatarGender(gender);
        // Must follow SetAvatarGender: the slot picks the boy or girl list by the gender it holds
        // at this moment, so the reverse order would load the previous gender's items.
        slot->GetContainerElements();
    }
}

void AvatarCanvasController::SetContainersValues() {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    if (hairContainerBehaviour) hairContainerBehaviour->SetProperties(profile->GetAvatarHair());
    if (skinContainerBehaviour) skinContainerBehaviour->SetProperties(profile->GetAvatarSkin());
    if (itemContainerBehaviour) itemContainerBehaviour->SetProperties(profile->GetAvatarItemSlot());
}

void AvatarCanvasController::SetSkinToneValues() {
    PlayerDataController* profile = playerDataController.Get();
    if (profile && skinTonePanelBehaviuor)
        skinTonePanelBehaviuor->SetSkinToneID(profile->GetAvatarSkinTone());
}

// Clears each button's listeners before adding its own, so running it again still leaves one
// handler per button. The handlers capture a Ref instead of a bare `this` and test it when
// clicked.
void AvatarCanvasController::SetGenderButtonsBehaviour() {
    PlayerDataController* profile = playerDataController.Get();
    EnableGenderButton(profile ? profile->GetAvatarGender() : 0);
    const Ref<AvatarCanvasController> self(this);
    if (Button* male = maleButton.Get()) {
        male->onClick.RemoveAllListeners();
        male->onClick.AddListener([self] {
            if (self) self->UpdateGender(0);
        });
    }
    if (Button* female = femaleButton.Get()) {
        female->onClick.RemoveAllListeners();
        female->onClick.AddListener([self] {
            if (self) self->UpdateGender(1);
        });
    }
}

void AvatarCanvasController::EnableGenderButton(int id) {
    Button* male = maleButton.Get();
    Button* female = femaleButton.Get();
    // Exactly one of the two buttons is left pressable. With id 1 the male button is enabled and
    // the female one disabled; any id other than 0 is treated the same way.
    const bool maleInteractable = id != 0;
    if (male) male->SetInteractable(maleInteractable);
    if (female) female->SetInteractable(!maleInteractable);
    // The chosen gender's button wears its tick.
    for (Button* b : {male, female}) {
        if (!b) continue;
        // Reads back the state set just above, so it has to run after both SetInteractable calls.
        // A button without a "Tick" child is left as it is.
        if (Transform* tick = b->transform().Find("Tick")) tick->gameObject().SetActive(!b->interactable());
    }
}

// The avatar and the slots change even when no profile is present; only the storing depends on it.
void AvatarCanvasController::UpdateGender(int id) {
    EnableGenderButton(id);
    PlayerDataController* profile = playerDataController.Get();
    if (Player* avatar = player.Get()) {
        avatar->SetGender(id);
        Cheer(avatar);
    }
    if (profile) {
        profile->UpdateAvatarGender(id);
        Save();
    }
    // The slots keep their item ids and only swap lists. Hair 2 on the boy stays hair 2 on the
    // girl, now with the girl record's picture, which works because the two catalogues are
    // parallel.
    for (const Ref<ContainerTouchBehaviour>& slot :
         {hairContainerBehaviour, skinContainerBehaviour, itemContainerBehaviour}) {
        if (!slot) continue;
        slot->SetAvatarGender(id);
        slot->GetContainerElements();
    }
}

void AvatarCanvasController::UpdateNickname(const std::string& nickName) {
    if (PlayerDataController* profile = playerDataController.Get()) {
        profile->UpdateAvatarNickName(nickName);
        Save();
    }
}

void AvatarCanvasController::UpdateEnergyLevel(float energy) {
    if (PlayerDataController* profile = playerDataController.Get()) {
        profile->UpdateAvatarCurrentEnergy(energy);
        Save();
    }
}

void AvatarCanvasController::UpdateEnergyItem(int itemId, int quantity) {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    profile->UpdateInventoryItem(itemId, quantity);
    // Read after the update, so the search sees the new quantity. A potion with 1 left and a
    // change of -1 is found with 0 and its entry is removed.
    const auto& list = profile->GetInventoryList();
    const auto it =
        std::find_if(list.begin(), list.end(),
                     [itemId](const PlayerDataController::Inventory& i) { return i.itemID == itemId; });
    if (it != list.end() && it->quantity <= 0) profile->RemoveInventoryItem(itemId);
}

void AvatarCanvasController::UpdateAvatarItem(const std::string& itemType, int itemID) {
    PlayerDataController* profile = playerDataController.Get();
    // Unlike a gender or tone change, an item change does nothing at all without a profile, not
    // even on the avatar.
    if (!profile) return;
    Player* avatar = player.Get();
    if (itemType == "Skin") {
        profile->UpdateAvatarSkin(itemID);
        if (avatar) avatar->SetArmorSkin(itemID);
    } else if (itemType == "Hair" || itemType == "Body") {
        profile->UpdateAvatarHair(itemID);
        if (avatar) avatar->SetHairColor(itemID);
    } else if (itemType == "Potions") {
        // There is no avatar call in this branch: a potion changes the profile and its slot, not
        // the avatar's looks.
        profile->UpdateAvatarItem(itemID);
    } else {
        // Leaving here keeps an unknown type from setting off the cheer and the save below.
        return;
    }
    // The slot shows its new item at once.
    if (ContainerTouchBehaviour* slot = SlotOf(itemType)) slot->SetProperties(itemID);
    Cheer(avatar);
    // The item slot's potion is written at the profile's next save; the looks are saved now.
    if (itemType != "Potions") Save();
}

void AvatarCanvasController::UpdateAvatarSkinTone(int toneID) {
    PlayerDataController* profile = playerDataController.Get();
    Player* avatar = player.Get();
    if (avatar) avatar->SetSkinTone(toneID);
    Cheer(avatar);
    if (profile) {
        profile->UpdateAvatarSkinTone(toneID);
        Save();
    }
}

// Matches by the slot's containerName, not by which member it is. "Body" is first turned into
// "Hair", since both types are worn in the hair slot. The result is null when no slot carries the
// name, so callers must test it.
ContainerTouchBehaviour* AvatarCanvasController::SlotOf(const std::string& itemType) const {
    const std::string kind = itemType == "Body" ? "Hair" : itemType;
    for (const Ref<ContainerTouchBehaviour>& slot :
         {hairContainerBehaviour, skinContainerBehaviour, itemContainerBehaviour}) {
        if (slot && slot->containerName == kind) return slot.Get();
    }
    return nullptr;
}

void AvatarCanvasController::Save() {
    if (PlayerDataController* profile = playerDataController.Get()) profile->SavePlayerData();
}

// A missing button is reported as false, just like a disabled one. With both buttons present,
// exactly one value is true once EnableGenderButton has run.
std::string AvatarCanvasController::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("maleInteractable");
    w.Bool(maleButton && maleButton->interactable());
    w.Key("femaleInteractable");
    w.Bool(femaleButton && femaleButton->interactable());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
