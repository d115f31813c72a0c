#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace paso::game {

class ScrollviewBehaviour;
class ShopCanvasController;

// One card of the shop's list: the item's picture, its price with a coin or gem, the healing badge
// of a potion, the mark of an owned item and the buy button. A card the player cannot afford, or an
// item already owned, is disabled for as long as the list exists. The two differ by shape as well as
// by shade: an owned item keeps its colours and wears ticks in place of its price and button, one
// too dear is faded and wears a padlock.
class ShopScrollItemBehaviour : public Component {
public:
    // Seconds (unscaled) after a purchase in which the same card takes no further tap: a double tap
    // buys once.
    static constexpr float kRebuyGuard = 0.4f;

    void SetItemProperties(int ID, const std::string& type, const Sprite& itemIcon,
                           const std::string& currency, int price, int potionEnergy, bool isAcquired);
    void SetButtonBehaviour();
    void OnBuy();
    // Disables the card when the balance is below the price or the item is owned.
    void VerifyPurchase();
    // Places the card at `index` in the list, 1.25 card widths apart.
    void SortItem(int index);
    void DisableScrollItem();

    std::string Inspect() const override;

    // Set when the template is built.
    Ref<GameObject> energyContainer;
    Ref<Text> energyValue;
    Ref<Image> itemImage;
    Ref<Button> buyButton;
    Ref<Text> elementPrice;
    Ref<Image> currencyIcon;
    Sprite gemSprite;
    Sprite coinSprite;
    Ref<GameObject> acquiredSign;
    // The tick in the price's place on an owned card, and the padlock of a card too dear.
    Ref<GameObject> ownedMark;
    Ref<GameObject> lockIcon;
    // Played when a purchase goes through, at the "SoundVol" volume.
    std::string purchaseSound;
    // Found when created.
    Ref<ShopCanvasController> shopCanvasController;
    Ref<ScrollviewBehaviour> scrollviewBehaviour;

    int itemID = 0;
    std::string itemType;
    int itemPrice = 0;
    std::string currencyType;
    bool acquired = false;
    bool canBuy = false;
    Color disabledColor{1.0f, 1.0f, 1.0f, 100.0f / 255.0f};

protected:
    void Awake() override;

private:
    void PlayPurchaseSound();
    void ShowDisabledLook();

    bool disabled_ = false;
    // Unscaled time of the last purchase on this card; none yet while below zero.
    double lastPurchase_ = -1.0;
};

}  // namespace paso::game
