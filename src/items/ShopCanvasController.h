#pragma once

#include <string>

#include "items/CharacterElements.h"
#include "items/ItemsSpecs.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

class ScrollviewBehaviour;

// The shop screen: three tabs fill the shop list with the whole catalogue of hair styles, skins or
// potions for the avatar's gender, and a card's buy button comes here to add the item and charge.
class ShopCanvasController : public Component {
public:
    void SetButtonsBehaviour();
    // Refilters skins, then hair styles.
    void FilterShopElements();
    // Opens the tab "Hair", "Skin" or "Potions": its button goes inactive and shows its pointer, the
    // other two active without theirs.
    void EnableScroll(const std::string& ID);
    // The coin balance for "Coins", the gem balance otherwise.
    int GetUserCurrency(const std::string& currencyType) const;
    // Adds the item to the profile and charges its price, both in one save: when the profile cannot
    // be saved, neither change is kept. A hair style or skin already owned is not charged again.
    // True when the purchase went through.
    bool AddItem(const std::string& itemType, int itemID, const std::string& currencyType, int price);

    std::string Inspect() const override;

    // Set when the scene is built.
    Ref<ScrollviewBehaviour> shopScroll;
    Ref<Button> hairs;
    Ref<Button> skins;
    Ref<Button> potions;
    // Under each tab, shown while its list is: the open tab differs by a shape, not only by its shade.
    Ref<GameObject> hairsMark;
    Ref<GameObject> skinsMark;
    Ref<GameObject> potionsMark;
    // Found when the screen starts.
    Ref<ItemsSpecs> itemsSpecs;
    Ref<CharacterElements> characterElements;
    Ref<PlayerDataController> playerData;

protected:
    void Start() override;

private:
    // Each filter of the kind just bought, after a purchase or its undoing.
    void Refilter(const std::string& itemType);
};

}  // namespace paso::game
