/*
 * Fills a scrolling list with hair, skins or potions, as items in the home editor or as cards in
 * the shop, and tracks the selected item. InitScroll empties the container, picks the source list
 * from ItemsSpecs or CharacterElements, and the fill templates clone one item per entry.
 * SelectItem moves the border; a list opened by a slot then changes the avatar, while one opened
 * without a slot swaps OK for Use. Using the last potion comes back through RemoveScrollItem,
 * which closes the gap. Whether containerTouchBehaviour is set tells the two home modes apart.
 */
#include "items/ScrollviewBehaviour.h"

#include <algorithm>

#include "items/ContainerTouchBehaviour.h"
#include "items/ScrollViewImageBehaviour.h"
#include "items/ShopScrollItemBehaviour.h"
#include "items/SkinTonePanelBehaviuor.h"
#include "items/StatsPanelBehaviour.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Image.h"

namespace paso::game {

namespace {

// The visible area of the editor's lists, in shares of the background's width: the hair list
// makes room for the tone panel on its left.
constexpr float kHairViewWidth = 0.73f;
constexpr float kHairViewX = 0.15f;
constexpr float kViewWidth = 0.83f;
constexpr float kViewX = 0.033f;
// Items sit 1.25 of their widths apart.
constexpr float kSpacing = 1.25f;

RectTransform* RectOf(GameObject& o) { return o.GetComponent<RectTransform>(); }

}  // namespace

void ScrollviewBehaviour::Awake() {
    // References that are already set are kept; the scene is searched only for those still empty.
    if (!itemsSpecs) itemsSpecs = engine().FindObjectOfType<ItemsSpecs>(true);
    if (!characterElements) characterElements = engine().FindObjectOfType<CharacterElements>(true);
    if (!IsHome()) return;
    if (!okButton && ok) okButton = ok->GetComponent<Button>();
    if (!useButton && use) useButton = use->GetComponent<Button>();
    if (Button* b = okButton.Get()) {
        // Earlier listeners are dropped, so OK runs just the two added below.
        b->onClick.RemoveAllListeners();
        // The listeners hold a Ref instead of a bare this and test it on each click, so a click
        // after the list is gone does nothing.
        const Ref<ScrollviewBehaviour> self(this);
        b->onClick.AddListener([self] {
            if (self) self->HideInventroy();
        });
        // Closing the list also rebuilds the owned potions, so those used while it was open are
        // counted afresh at the next opening.
        b->onClick.AddListener([self] {
            if (self && self->itemsSpecs) self->itemsSpecs->FilterPotions();
        });
    }
}

// The order matters. itemType is set before ResetContainer, which lays out the view by it. The
// slot is stored after, because ResetContainer clears it, and before the filling, which reads the
// slot's elementID to find the item to select. A null behaviour opens the list without a slot, and
// an unknown ID leaves it empty.
void ScrollviewBehaviour::InitScroll(const std::string& ID, int genderID,
                                     ContainerTouchBehaviour* behaviour) {
    gender = genderID;
    itemType = ID;
    ResetContainer();
    containerTouchBehaviour = behaviour;
    // A slot's list puts items on and never uses a potion: it shows OK, whatever the energy
    // button's list left shown.
    if (behaviour && IsHome()) {
        if (GameObject* o = ok.Get()) o->SetActive(true);
        if (GameObject* u = use.Get()) u->SetActive(false);
    }
    CharacterElements* looks = characterElements.Get();
    ItemsSpecs* specs = itemsSpecs.Get();
    // Gender 0 picks the boy lists and any other value the girl lists.
    const bool boy = gender == 0;
    if (itemType == "Potions" && specs) {
        if (IsHome()) {
            // The owned list is shown as FilterPotions last left it; it isn't filtered again here.
            FillHomeScroll(specs->GetOwnedPotions());
        } else {
            FillShopScroll(specs->GetPotions());
        }
    } else if (itemType == "Hair" && looks) {
        if (IsHome()) {
            FillHomeScroll(boy ? looks->GetBoyOwnedHairStyles() : looks->GetGirlOwnedHairStyles());
        } else {
            FillShopScroll(boy ? looks->GetBoyHairStyles() : looks->GetGirlHairStyles());
        }
    } else if (itemType == "Skin" && looks) {
        if (IsHome()) {
            FillHomeScroll(boy ? looks->GetBoyOwnedSkins() : looks->GetGirlOwnedSkins());
        } else {
            FillShopScroll(boy ? looks->GetBoySkins() : looks->GetGirlSkins());
        }
    }
    ShowEmptyHint();
}

void ScrollviewBehaviour::ShowEmptyHint() {
    // The hint is for the home lists only; an empty shop list keeps it off.
    if (GameObject* hint = emptyHint.Get()) hint->SetActive(IsHome() && scrollItems.empty());
}

// In the home form this also forgets the selection and the slot and lays out the view for the
// current itemType. The shop form keeps its layout and only loses its items.
void ScrollviewBehaviour::ResetContainer() {
    if (IsHome()) {
        isItemSelected = false;
        selectedItem.Reset();
        containerTouchBehaviour.Reset();
        const bool hair = itemType == "Hair";
        if (SkinTonePanelBehaviuor* tones = skinTonePanelBehaviuor.Get()) {
            if (hair) {
                tones->EnableSkinTonesPanel();
            } else {
                tones->DisableSkinTonesPanel();
            }
        }
        RectTransform* background = scrollBackgroundRect.Get();
        RectTransform* view = scrollViewRect.Get();
        if (background && view) {
            const float w = background->rect().width;
            // On a background 1000 wide, the hair list gets a view 730 wide at x 150, and the
            // other lists one 830 wide at x 33. The height stays as it was.
            const Vector2 size{w * (hair ? kHairViewWidth : kViewWidth), view->size().y};
            view->SetSize(size);
            const Vector3 p = view->transform().localPosition();
            view->transform().SetLocalPosition({w * (hair ? kHairViewX : kViewX), p.y, p.z});
            // The container starts as large as the view; the first item added then widens or
            // narrows it to fit the row. An empty list keeps this size.
            if (container) RectOf(*container)->SetSize(size);
        }
    }
    scrollItems.clear();
    if (GameObject* c = container.Get()) {
        // Counting down keeps the remaining indices valid even if a destroyed child leaves its
        // parent at once.
        for (int i = c->transform().childCount(); i-- > 0;)
            engine().Destroy(c->transform().GetChild(i)->gameObject());
    }
}

ItemProperties ScrollviewBehaviour::GetItemProperties(const HairConfig& element) const {
    // A record that doesn't match the list's current kind yields blank properties, with id 0 and
    // no picture.
    if (itemType != "Hair") return {};
    return {element.GetID(),
            element.GetCurrencyType(),
            element.GetPrice(),
            IsHome() ? element.GetIcon() : element.GetShopIcon(),
            0,
            0,
            element.GetOwnedStatus()};
}

ItemProperties ScrollviewBehaviour::GetItemProperties(const SkinConfig& element) const {
    if (itemType != "Skin") return {};
    return {element.GetID(),
            element.GetCurrencyType(),
            element.GetPrice(),
            IsHome() ? element.GetIcon() : element.GetShopIcon(),
            0,
            0,
            element.GetOwnedStatus()};
}

ItemProperties ScrollviewBehaviour::GetItemProperties(const PotionsConfig& element) const {
    if (itemType != "Potions") return {};
    return {element.GetID(),
            element.GetCurrencyType(),
            element.GetPrice(),
            IsHome() ? element.GetIcon() : element.GetShopIcon(),
            element.GetHealingValue(),
            element.GetQuantity(),
            false};
}

void ScrollviewBehaviour::ResizeContainer(GameObject& item, float totalElements) {
    GameObject* c = container.Get();
    RectTransform* itemRect = RectOf(item);
    if (!c || !itemRect) return;
    const Vector2 size = itemRect->size();
    // Five items 100 wide need 100 * 1.25 * 5 = 625. The factor must match the spacing SortItem
    // uses, or the last items would lie outside the container or leave empty room behind them.
    RectOf(*c)->SetSize({size.x * kSpacing * totalElements, size.y});
}

// Items are named after the template and their item id, so tools reach each.
GameObject& ScrollviewBehaviour::AddItem(std::size_t index, std::size_t count) {
    GameObject& item = engine().Instantiate(scrollItemTemplate, container->transform());
    scrollItems.emplace_back(item);
    // The first item's size sets the width for the whole row, so all items are taken to be equally
    // wide.
    if (index == 0) ResizeContainer(item, static_cast<float>(count));
    return item;
}

int ScrollviewBehaviour::SelectedID() const {
    const ContainerTouchBehaviour* slot = containerTouchBehaviour.Get();
    // With no slot the result is -1, which SetItemID never takes as a selection.
    return slot ? slot->elementID : -1;
}

template <class List>
void ScrollviewBehaviour::FillHome(const List& list) {
    // AddItem uses the container and the template unchecked, so both fill methods must test them
    // first.
    if (!container || !scrollItemTemplate) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject& item = AddItem(i, list.size());
        const ItemProperties props = GetItemProperties(*list[i]);
        item.SetName(item.name() + std::to_string(props.ID));
        auto* image = item.GetComponent<ScrollViewImageBehaviour>();
        if (!image) continue;
        // This may call SelectItem straight away, when the id is the one the slot holds; the
        // slot's current item is thus framed as soon as the list opens.
        image->SetItemID(props.ID, SelectedID());
        image->SetIconImage(props.iconSprite);
        if (itemType == "Potions") {
            image->EnablePotionTag();
            image->SetPotionValues(props.healingValue, props.quantity);
        }
        image->SortItem(static_cast<int>(i));
    }
}

template <class List>
void ScrollviewBehaviour::FillShop(const List& list) {
    if (!container || !scrollItemTemplate) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject& item = AddItem(i, list.size());
        const ItemProperties props = GetItemProperties(*list[i]);
        item.SetName(item.name() + std::to_string(props.ID));
        auto* card = item.GetComponent<ShopScrollItemBehaviour>();
        if (!card) continue;
        card->SetItemProperties(props.ID, itemType, props.iconSprite, props.currencyType, props.price,
                                props.healingValue, props.isAcquired);
        card->SortItem(static_cast<int>(i));
    }
}

// These overloads only forward to the templates, where the element type picks the matching
// GetItemProperties.
void ScrollviewBehaviour::FillHomeScroll(const CharacterElements::HairList& list) { FillHome(list); }
void ScrollviewBehaviour::FillHomeScroll(const CharacterElements::SkinList& list) { FillHome(list); }
void ScrollviewBehaviour::FillHomeScroll(const ItemsSpecs::PotionList& list) { FillHome(list); }
void ScrollviewBehaviour::FillShopScroll(const CharacterElements::HairList& list) { FillShop(list); }
void ScrollviewBehaviour::FillShopScroll(const CharacterElements::SkinList& list) { FillShop(list); }
void ScrollviewBehaviour::FillShopScroll(const ItemsSpecs::PotionList& list) { FillShop(list); }

void ScrollviewBehaviour::SetBorder(GameObject* item, bool on) {
    if (!item) return;
    if (auto* image = item->GetComponent<ScrollViewImageBehaviour>()) {
        if (on) {
            image->EnableBorder();
        } else {
            image->DisableBorder();
        }
    }
}

void ScrollviewBehaviour::WireUseButton(GameObject& item) {
    Button* b = useButton.Get();
    if (!b) return;
    // The previous item's listener goes first; otherwise one tap would use a potion of each item
    // selected so far.
    b->onClick.RemoveAllListeners();
    const Ref<ScrollViewImageBehaviour> chosen(item.GetComponent<ScrollViewImageBehaviour>());
    const Ref<StatsPanelBehaviour> stats = statsPanelBehaviour;
    // The healing follows only a potion that was really used: a tap on a list whose last potion
    // is gone heals nothing.
    b->onClick.AddListener([chosen, stats] {
        if (!chosen) return;
        // Read before the potion is used, because using the last one removes the item that holds
        // the label. A healing of 50 is passed on as 0.5 of an energy slot.
        const int healing = chosen->GetHealingValue();
        if (chosen->ConsumePotion() && stats) stats->RecoverHealth(static_cast<float>(healing) / 100.0f);
    });
}

// Handles three cases: a tap on the selected item, a move from one item to another, and a first
// selection. Without a slot, tapping the selected item again clears the selection and brings OK
// back. With a slot, that tap changes nothing, since the avatar already wears the item.
void ScrollviewBehaviour::SelectItem(GameObject& item) {
    const bool fromSlot = static_cast<bool>(containerTouchBehaviour);
    if (GameObject* previous = selectedItem.Get()) {
        if (previous == &item) {
            if (fromSlot) return;
            selectedItem.Reset();
            isItemSelected = false;
            ChangeButtonsStatus(true, false);
            SetBorder(&item, false);
            return;
        }
        // OK and Use are left alone here, because an item was already selected and they are
        // already in the right state.
        selectedItem = item;
        WireUseButton(item);
        SetBorder(&item, true);
        SetBorder(previous, false);
    } else {
        selectedItem = item;
        isItemSelected = true;
        WireUseButton(item);
        SetBorder(&item, true);
        // Only takes effect without a slot, where a chosen potion replaces OK with Use.
        ChangeButtonsStatus(false, true);
    }
    if (fromSlot) {
        if (auto* image = item.GetComponent<ScrollViewImageBehaviour>()) UpdateAvatar(*image);
    }
}

void ScrollviewBehaviour::UpdateAvatar(ScrollViewImageBehaviour& item) {
    if (ContainerTouchBehaviour* slot = containerTouchBehaviour.Get()) item.ChangeAvatarItem(itemType, *slot);
}

void ScrollviewBehaviour::ChangeButtonsStatus(bool isOkEnable, bool isUseEnable) {
    // A slot's list keeps the OK button that InitScroll showed, whatever is selected.
    if (containerTouchBehaviour) return;
    if (GameObject* o = ok.Get()) o->SetActive(isOkEnable);
    if (GameObject* u = use.Get()) u->SetActive(isUseEnable);
}

// Called when an item's last potion has been used. The selection is cleared first, so that OK
// returns and no reference to the removed item is kept.
void ScrollviewBehaviour::RemoveScrollItem(GameObject& item) {
    isItemSelected = false;
    if (selectedItem.Get() == &item) selectedItem.Reset();
    ChangeButtonsStatus(true, false);
    // Dead references are dropped along with the item, so the loop below can use each remaining
    // entry without testing it.
    std::erase_if(scrollItems, [&item](const Ref<GameObject>& r) { return !r || r.Get() == &item; });
    engine().Destroy(item);
    for (std::size_t i = 0; i < scrollItems.size(); ++i) {
        if (auto* image = scrollItems[i]->GetComponent<ScrollViewImageBehaviour>()) {
            // Each item left takes its new index: when the second of four goes, the third and
            // fourth move up one place.
            image->SortItem(static_cast<int>(i));
        }
    }
    // Removing the last item empties the list, so the hint has to be checked again.
    ShowEmptyHint();
}

void ScrollviewBehaviour::HideInventroy() { gameObject().SetActive(false); }

void ScrollviewBehaviour::ValidateItemAvailability() {
    for (const Ref<GameObject>& item : scrollItems) {
        if (!item) continue;
        // Items without a shop card are passed over, so calling this on a home list changes
        // nothing.
        if (auto* card = item->GetComponent<ShopScrollItemBehaviour>()) card->VerifyPurchase();
    }
}

void ScrollviewBehaviour::SetOkSprite(const Sprite& sprite) {
    if (Button* b = okButton.Get()) {
        if (auto* image = b->GetComponent<Image>()) image->sprite = sprite;
    }
}

void ScrollviewBehaviour::SetUseSprite(const Sprite& sprite) {
    if (Button* b = useButton.Get()) {
        if (auto* image = b->GetComponent<Image>()) image->sprite = sprite;
    }
}

std::string ScrollviewBehaviour::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("itemType");
    w.String(itemType);
    w.Key("gender");
    w.Int(gender);
    w.Key("isItemSelected");
    w.Bool(isItemSelected);
    w.Key("selectedItem");
    w.String(selectedItem ? selectedItem->name() : "");
    w.Key("scrollItems");
    w.BeginArray();
    // An item destroyed since it was listed appears as an empty name, which keeps the other
    // positions unchanged.
    for (const Ref<GameObject>& item : scrollItems) w.String(item ? item->name() : "");
    w.EndArray();
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
