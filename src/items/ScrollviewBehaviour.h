#pragma once

#include <string>
#include <vector>

#include "items/CharacterElements.h"
#include "items/ItemProperties.h"
#include "items/ItemsSpecs.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace paso::game {

class ContainerTouchBehaviour;
class ScrollViewImageBehaviour;
class SkinTonePanelBehaviuor;
class StatsPanelBehaviour;

// The scrolling item list of two screens. In the avatar editor (scene name "Home") it lists the
// owned items of one slot, lets the player pick one (put on the avatar at once when a slot opened
// the list) or use a potion; in the shop it lists a whole catalogue as cards with a price and a buy
// button. Every InitScroll destroys the items shown and builds new ones.
class ScrollviewBehaviour : public Component {
public:
    static constexpr const char* kHomeScene = "Home";

    // Opens the list of `ID` ("Hair", "Skin" or "Potions") for a gender (0 boy, anything else girl),
    // from an avatar slot or from none (the shop, the editor's energy button).
    void InitScroll(const std::string& ID, int genderID, ContainerTouchBehaviour* behaviour);
    void ResetContainer();
    ItemProperties GetItemProperties(const HairConfig& element) const;
    ItemProperties GetItemProperties(const SkinConfig& element) const;
    ItemProperties GetItemProperties(const PotionsConfig& element) const;
    // The container fits `totalElements` items like `item`, 1.25 item widths apart.
    void ResizeContainer(GameObject& item, float totalElements);
    void FillHomeScroll(const CharacterElements::HairList& list);
    void FillHomeScroll(const CharacterElements::SkinList& list);
    void FillHomeScroll(const ItemsSpecs::PotionList& list);
    void FillShopScroll(const CharacterElements::HairList& list);
    void FillShopScroll(const CharacterElements::SkinList& list);
    void FillShopScroll(const ItemsSpecs::PotionList& list);
    void SelectItem(GameObject& item);
    void UpdateAvatar(ScrollViewImageBehaviour& item);
    // Acts only on a list no slot opened (the potions of the energy button).
    void ChangeButtonsStatus(bool isOkEnable, bool isUseEnable);
    void RemoveScrollItem(GameObject& item);
    // "Inventroy": spelled so on purpose (docs/architecture.md, glossary).
    void HideInventroy();
    // Every shop card checks again whether it can be bought.
    void ValidateItemAvailability();
    void SetOkSprite(const Sprite& sprite);
    void SetUseSprite(const Sprite& sprite);

    bool IsHome() const { return sceneName == kHomeScene; }

    std::string Inspect() const override;

    // Set when the scene is built, or found in it.
    Ref<ItemsSpecs> itemsSpecs;
    Ref<CharacterElements> characterElements;
    Ref<StatsPanelBehaviour> statsPanelBehaviour;
    Ref<SkinTonePanelBehaviuor> skinTonePanelBehaviuor;
    Ref<RectTransform> scrollBackgroundRect;
    Ref<RectTransform> scrollViewRect;
    Ref<GameObject> container;
    Template scrollItemTemplate;
    Ref<GameObject> ok;
    Ref<GameObject> use;
    Ref<Button> okButton;
    Ref<Button> useButton;
    std::string sceneName;
    // In the editor, shown while the list has nothing to show (no potions yet); optional.
    Ref<GameObject> emptyHint;

    // The list as it is now.
    Ref<ContainerTouchBehaviour> containerTouchBehaviour;
    std::vector<Ref<GameObject>> scrollItems;
    Ref<GameObject> selectedItem;
    std::string itemType;
    bool isItemSelected = false;
    int gender = 0;

protected:
    void Awake() override;

private:
    template <class List>
    void FillHome(const List& list);
    template <class List>
    void FillShop(const List& list);
    // Creates the next item under the container; the first one sizes the container for `count`.
    GameObject& AddItem(std::size_t index, std::size_t count);
    int SelectedID() const;
    void ShowEmptyHint();
    // The Use button acts on the item now selected.
    void WireUseButton(GameObject& item);
    void SetBorder(GameObject* item, bool on);
};

}  // namespace paso::game
