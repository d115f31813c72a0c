#pragma once

#include <string>
#include <vector>

#include "items/CharacterElements.h"
#include "items/ItemProperties.h"
#include "items/ItemsSpecs.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"

namespace paso::game {

class ScrollviewBehaviour;

// One avatar slot of the avatar editor (hair, skin or item): it shows the picture of the item in
// the slot and, when tapped, opens the item list with the slot's owned items for the avatar's
// gender. The list sets the slot's item when the player picks one.
class ContainerTouchBehaviour : public Component, public PointerClickHandler {
public:
    int GetItemID() const { return elementID; }
    // Reloads the slot's candidates for its kind and gender, then its picture.
    void GetContainerElements();
    static int GetElementID(const HairConfig& item) { return item.GetID(); }
    static int GetElementID(const SkinConfig& item) { return item.GetID(); }
    static int GetElementID(const PotionsConfig& item) { return item.GetID(); }
    void SetAvatarGender(int g) { gender = g; }
    // The slot holds the item `ID` and shows its picture.
    void SetProperties(int ID);
    // Shows the picture of the item in the slot; a slot holding below 0 keeps what it shows.
    void SetImageContent();
    // Opens the item list with this slot's items.
    void OnClick();

    void OnPointerClick(const PointerEventData& event) override;

    std::string Inspect() const override;

    Ref<ScrollviewBehaviour> scrollviewBehaviour;
    // Found when created.
    Ref<ItemsSpecs> itemsSpecs;
    Ref<CharacterElements> characterElements;
    // "Hair", "Skin" or "Potions".
    std::string containerName;
    Ref<Image> itemImage;
    Ref<GameObject> inventoryPanel;
    // The slot's candidates: their ids and pictures.
    std::vector<ItemProperties> containerElements;
    int gender = 0;
    // The item in the slot; below 0 means none.
    int elementID = -1;

protected:
    void Awake() override;
};

}  // namespace paso::game
