/*
 * Draws one slot by looking up its item id in a list of candidates held by the slot itself.
 * GetContainerElements renews the candidates and SetProperties the id; both finish in
 * SetImageContent, so the picture comes out right whichever runs last. SetAvatarGender only stores
 * its value, which takes effect at the next reload or tap.
 */
#include "items/ContainerTouchBehaviour.h"

#include "items/ScrollviewBehaviour.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"

namespace paso::game {

namespace {

// Copies id and icon out of each record, so a later change to the owned lists shows only after a
// reload.
template <class List>
std::vector<ItemProperties> Candidates(const List& list) {
    std::vector<ItemProperties> out;
    out.reserve(list.size());
    for (const auto& record : list) {
        ItemProperties p;
        p.ID = ContainerTouchBehaviour::GetElementID(*record);
        p.iconSprite = record->GetIcon();
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

void ContainerTouchBehaviour::Awake() {
    if (!itemsSpecs) itemsSpecs = engine().FindObjectOfType<ItemsSpecs>(true);
    if (!characterElements) characterElements = engine().FindObjectOfType<CharacterElements>(true);
}

void ContainerTouchBehaviour::GetContainerElements() {
    CharacterElements* looks = characterElements.Get();
    // Gender 0 means the boy lists and any other value the girl lists; potions do not depend on
    // it.
    const bool boy = gender == 0;
    if (containerName == "Hair" && looks) {
        containerElements =
            Candidates(boy ? looks->GetBoyOwnedHairStyles() : looks->GetGirlOwnedHairStyles());
    } else if (containerName == "Skin" && looks) {
        containerElements = Candidates(boy ? looks->GetBoyOwnedSkins() : looks->GetGirlOwnedSkins());
    } else if (containerName == "Potions" && itemsSpecs) {
        containerElements = Candidates(itemsSpecs->GetPotions());
    }
    // Reached for an unknown kind or a missing source too; the earlier candidates are then kept
    // and searched again.
    SetImageContent();
}

void ContainerTouchBehaviour::SetProperties(int ID) {
    elementID = ID;
    SetImageContent();
}

void ContainerTouchBehaviour::SetImageContent() {
    if (elementID < 0) return;
    Image* image = itemImage.Get();
    if (!image) return;
    image->gameObject().SetActive(true);
    // An id that is not among the candidates leaves the previous sprite in place. An item listed
    // twice is harmless, since the last match simply sets the picture again.
    for (const ItemProperties& candidate : containerElements) {
        if (candidate.ID == elementID) image->sprite = candidate.iconSprite;
    }
    image->SetNativeSize();
}

void ContainerTouchBehaviour::OnClick() {
    if (GameObject* panel = inventoryPanel.Get()) panel->SetActive(true);
    // Passes the slot itself along, so the list knows where to put the item that is picked.
    if (ScrollviewBehaviour* list = scrollviewBehaviour.Get()) list->InitScroll(containerName, gender, this);
}

void ContainerTouchBehaviour::OnPointerClick(const PointerEventData&) { OnClick(); }

std::string ContainerTouchBehaviour::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("containerName");
    w.String(containerName);
    w.Key("gender");
    w.Int(gender);
    w.Key("elementID");
    w.Int(elementID);
    w.Key("containerElements");
    w.BeginArray();
    for (const ItemProperties& candidate : containerElements) w.Int(candidate.ID);
    w.EndArray();
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
