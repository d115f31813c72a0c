/*
 * Fills one shop card and takes it through a purchase. SetItemProperties stores the item, wires
 * the buy button and lets VerifyPurchase decide whether the card can be bought. A tap reaches
 * OnBuy, which leaves the charge to the shop controller and then has the list check its cards
 * again, since the balance has changed. Once DisableScrollItem has set disabled_, nothing here
 * clears it, so a card goes from buyable to disabled but not back.
 */
#include "items/ShopScrollItemBehaviour.h"

#include "items/ItemCatalogue.h"
#include "items/ScrollviewBehaviour.h"
#include "items/ShopCanvasController.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/RectTransform.h"
#include "shell/MusicControl.h"

namespace paso::game {

namespace {

constexpr float kFirstOffset = 0.55f;
constexpr float kSpacing = 1.25f;

}  // namespace

// The list that holds the card comes first; the search through the scene is only the fallback for
// a card with no such parent.
void ShopScrollItemBehaviour::Awake() {
    shopCanvasController = engine().FindObjectOfType<ShopCanvasController>(true);
    scrollviewBehaviour = gameObject().GetComponentInParent<ScrollviewBehaviour>();
    if (!scrollviewBehaviour) scrollviewBehaviour = engine().FindObjectOfType<ScrollviewBehaviour>(true);
}

// The price, currency and acquired must be stored before VerifyPurchase at the end, which reads
// all three.
void ShopScrollItemBehaviour::SetItemProperties(int ID, const std::string& type, const Sprite& itemIcon,
                                                const std::string& currency, int price, int potionEnergy,
                                                bool isAcquired) {
    itemID = ID;
    itemType = type;
    itemPrice = price;
    currencyType = currency;
    if (Image* picture = itemImage.Get()) picture->sprite = itemIcon;
    if (Image* icon = currencyIcon.Get())
        icon->sprite = currency == ItemCatalogue::kCoins ? coinSprite : gemSprite;
    if (Text* t = elementPrice.Get()) t->text = std::to_string(price);
    if (Text* t = energyValue.Get()) t->text = "+" + std::to_string(potionEnergy);
    // An energy of 0 hides the badge, so the "+0" written above doesn't show.
    if (GameObject* badge = energyContainer.Get()) badge->SetActive(potionEnergy != 0);
    acquired = isAcquired;
    if (GameObject* sign = acquiredSign.Get()) sign->SetActive(acquired);
    // Comes after the sprite is assigned, because the native size is that of the sprite.
    if (Image* picture = itemImage.Get()) picture->SetNativeSize();
    SetButtonBehaviour();
    VerifyPurchase();
}

void ShopScrollItemBehaviour::SetButtonBehaviour() {
    Button* b = buyButton.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    const Ref<ShopScrollItemBehaviour> self(this);
    b->onClick.AddListener([self] {
        if (self) self->OnBuy();
    });
}

void ShopScrollItemBehaviour::OnBuy() {
    if (!canBuy) return;
    const double now = time().unscaledTimeAsDouble();
    // The first purchase skips this guard, as lastPurchase_ starts at -1. After a purchase at 10.0
    // s, a tap at 10.3 s is ignored and one at 10.5 s goes on. A failed purchase doesn't start the
    // wait.
    if (lastPurchase_ >= 0.0 && now - lastPurchase_ < kRebuyGuard) return;
    // Cleared before the shop is called; only VerifyPurchase sets it again.
    canBuy = false;
    ShopCanvasController* shop = shopCanvasController.Get();
    if (!shop || !shop->AddItem(itemType, itemID, currencyType, itemPrice)) {
        // Nothing was charged, so the card becomes buyable again if the balance still covers the
        // price.
        VerifyPurchase();
        return;
    }
    lastPurchase_ = now;
    PlayPurchaseSound();
    // This check covers the present card too, which is how a potion gets canBuy back for the next
    // purchase.
    if (ScrollviewBehaviour* list = scrollviewBehaviour.Get()) list->ValidateItemAvailability();
    if (itemType != "Potions") {
        // The look is the player's now: the ticks say so, where a faded card alone would read as
        // "too dear".
        acquired = true;
        // Called directly because the check above may already have disabled this card, and
        // VerifyPurchase would then return early. With 100 coins and a skin at 80, the 20 left
        // make the card look too dear; this call redraws it as owned.
        DisableScrollItem();
    }
}

void ShopScrollItemBehaviour::PlayPurchaseSound() {
    AudioSystem* audio = engine().GetSystem<AudioSystem>();
    if (!audio || purchaseSound.empty()) return;
    audio->PlayClipAtPoint(purchaseSound, transform().position(),
                           SettingsStore::GetFloat(MusicControl::kSoundVol, 1.0f));
}

// A balance equal to the price is enough: at a price of 50, 50 buys and 49 disables the card. With
// no shop controller the balance counts as 0.
void ShopScrollItemBehaviour::VerifyPurchase() {
    if (disabled_) return;
    const ShopCanvasController* shop = shopCanvasController.Get();
    const int balance = shop ? shop->GetUserCurrency(currencyType) : 0;
    if (balance < itemPrice || acquired) {
        DisableScrollItem();
    } else {
        canBuy = true;
    }
}

void ShopScrollItemBehaviour::SortItem(int index) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const float w = rect->size().x;
    // For a card 200 wide, index 0 lands at x = 110, index 1 at 360 and index 2 at 610, which
    // leaves a gap of a quarter card. The y position is kept.
    rect->SetAnchoredPosition(
        {kFirstOffset * w + kSpacing * w * static_cast<float>(index), rect->anchoredPosition().y});
}

// Clearing canBuy blocks OnBuy itself, apart from the button no longer taking taps.
void ShopScrollItemBehaviour::DisableScrollItem() {
    canBuy = false;
    disabled_ = true;
    if (Button* b = buyButton.Get()) b->SetInteractable(false);
    ShowDisabledLook();
}

// Reads acquired, so that flag must be set before the card is disabled.
void ShopScrollItemBehaviour::ShowDisabledLook() {
    // Owned: the item in full colour with ticks, no price and no button to press. Too dear: the card
    // faded under a padlock, the price still shown so the child sees how much is missing.
    const Color shade = acquired ? Color::White() : disabledColor;
    if (GameObject* sign = acquiredSign.Get()) sign->SetActive(acquired);
    if (GameObject* mark = ownedMark.Get()) mark->SetActive(acquired);
    if (GameObject* lock = lockIcon.Get()) lock->SetActive(!acquired);
    if (Image* icon = currencyIcon.Get()) icon->gameObject().SetActive(!acquired);
    if (Text* price = elementPrice.Get()) price->gameObject().SetActive(!acquired);
    if (Button* b = buyButton.Get()) {
        b->gameObject().SetActive(!acquired);
        if (auto* image = b->GetComponent<Image>()) image->color = disabledColor;
    }
    if (Image* picture = itemImage.Get()) picture->color = shade;
    if (GameObject* badge = energyContainer.Get()) {
        if (auto* image = badge->GetComponent<Image>()) image->color = shade;
    }
}

std::string ShopScrollItemBehaviour::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("itemID");
    w.Int(itemID);
    w.Key("itemType");
    w.String(itemType);
    w.Key("itemPrice");
    w.Int(itemPrice);
    w.Key("currencyType");
    w.String(currencyType);
    w.Key("acquired");
    w.Bool(acquired);
    w.Key("canBuy");
    w.Bool(canBuy);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
