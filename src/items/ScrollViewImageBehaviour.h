#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace paso::game {

class AvatarCanvasController;
class ContainerTouchBehaviour;
class ScrollviewBehaviour;

// One item of the avatar editor's list: its picture, for potions the number owned and the healing,
// and the selection frame. The picture grows while the pointer is over it or pressing it.
class ScrollViewImageBehaviour : public Component,
                                 public PointerEnterHandler,
                                 public PointerExitHandler,
                                 public PointerDownHandler,
                                 public PointerUpHandler,
                                 public PointerClickHandler {
public:
    // Stores the id; selects this item when it is the (valid) id of the slot that opened the list.
    void SetItemID(int ID, int selectedItemID);
    void SetIconImage(const Sprite& sprite);
    void EnablePotionTag();
    void SetPotionValues(int healing, int quantity);
    // Places the item at `index` in the list, 1.25 of its sizes apart.
    void SortItem(int index);
    int GetHealingValue() const;
    // The number shown after the "x"; 0 when the text holds no number.
    int GetQuantity() const;
    void EnableBorder();
    void DisableBorder();
    // Uses one potion: the count shown and the profile's go down by one, a healing sound plays, and
    // the last one leaves the list. False, with nothing done, when none is left.
    bool ConsumePotion();
    // The slot takes this item and the editor puts it on the avatar.
    void ChangeAvatarItem(const std::string& itemType, ContainerTouchBehaviour& slot);

    // Press feedback from touch controls: grow while held; the release selects.
    void OnClick();
    void OnRelease();

    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

    std::string Inspect() const override;

    // Set when the template is built.
    bool HorizontalScroll = true;
    bool VerticalScroll = false;
    Ref<GameObject> potionTags;
    Ref<Text> potionQuantity;
    Ref<Text> healingValue;
    Ref<GameObject> border;
    Ref<GameObject> item;
    std::vector<std::string> healingSounds;
    // Found when created.
    Ref<AvatarCanvasController> avatarCanvasController;
    Ref<ScrollviewBehaviour> scrollviewBehaviour;
    int itemID = 0;
    float scaleFactor = 1.25f;

protected:
    void Awake() override;

private:
    // The picture at its natural size, grown by scaleFactor while hovered or pressed. Sizes are
    // set from the natural size, never multiplied on the last one, so no sequence of events can
    // leave the picture bigger or smaller than it should be.
    void ApplyPictureSize();

    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace paso::game
