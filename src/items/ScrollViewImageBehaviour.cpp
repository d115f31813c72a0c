/*
 * Drives one item of the editor's list: its picture, its labels, its place in the row and its
 * reaction to the pointer. Clicks and releases go to the owning ScrollviewBehaviour, which decides
 * on the selection and calls back to switch the border, change the avatar or use a potion. The
 * potion's count and healing are kept only as label text here, so SetPotionValues must write them
 * before the getters or ConsumePotion can read them. Hover and press flags feed a single sizing
 * method.
 */
#include "items/ScrollViewImageBehaviour.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "items/AvatarCanvasController.h"
#include "items/ContainerTouchBehaviour.h"
#include "items/ScrollviewBehaviour.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/MusicControl.h"

namespace paso::game {

namespace {

// First item's centre from the container's origin, in item sizes; items 1.25 sizes apart.
constexpr float kFirstOffset = 0.55f;
constexpr float kSpacing = 1.25f;

}  // namespace

void ScrollViewImageBehaviour::Awake() {
    avatarCanvasController = engine().FindObjectOfType<AvatarCanvasController>(true);
    // The list this item sits in comes first; the scene-wide search is only a fallback, as a scene
    // may hold more than one list.
    scrollviewBehaviour = gameObject().GetComponentInParent<ScrollviewBehaviour>();
    if (!scrollviewBehaviour) scrollviewBehaviour = engine().FindObjectOfType<ScrollviewBehaviour>(true);
}

void ScrollViewImageBehaviour::SetItemID(int ID, int selectedItemID) {
    itemID = ID;
    // An id of -1 means that no slot opened the list, so negative ids never select. The call
    // reaches SelectItem at once, while the list is still being filled, and so needs the list's
    // slot to be set already.
    if (ID == selectedItemID && selectedItemID >= 0) {
        if (ScrollviewBehaviour* list = scrollviewBehaviour.Get()) list->SelectItem(gameObject());
    }
}

void ScrollViewImageBehaviour::SetIconImage(const Sprite& sprite) {
    if (GameObject* picture = item.Get()) {
        if (auto* image = picture->GetComponent<Image>()) image->sprite = sprite;
    }
}

void ScrollViewImageBehaviour::EnablePotionTag() {
    if (GameObject* tags = potionTags.Get()) tags->SetActive(true);
}

void ScrollViewImageBehaviour::SetPotionValues(int healing, int quantity) {
    if (Text* t = potionQuantity.Get()) t->text = "x" + std::to_string(quantity);
    if (Text* t = healingValue.Get()) t->text = std::to_string(healing);
}

// Horizontally, with items 100 wide, index 0 is centred at 55, index 1 at 180 and index 2 at 305.
// Calling it again with a new index moves the item, which is how the list closes a gap after a
// removal.
void ScrollViewImageBehaviour::SortItem(int index) {
    ApplyPictureSize();
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 size = rect->size();
    const float i = static_cast<float>(index);
    if (HorizontalScroll) {
        const Vector2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition({kFirstOffset * size.x + kSpacing * size.x * i, p.y});
    } else {
        // The world height is zeroed before the offset is added to the local one. Without that,
        // each further call would add to the previous offset and the item would drift.
        const Vector3 world = transform().position();
        transform().SetPosition({world.x, 0.0f, world.z});
        Vector3 local = transform().localPosition();
        local.y += 0.5f * size.y + kSpacing * size.y * i;
        transform().SetLocalPosition(local);
    }
}

int ScrollViewImageBehaviour::GetHealingValue() const {
    const Text* t = healingValue.Get();
    if (!t) return 0;
    // If the text doesn't start with a number, from_chars leaves value untouched, so the result is
    // 0.
    int value = 0;
    std::from_chars(t->text.data(), t->text.data() + t->text.size(), value);
    return value;
}

int ScrollViewImageBehaviour::GetQuantity() const {
    const Text* t = potionQuantity.Get();
    if (!t) return 0;
    std::string_view s = t->text;
    while (!s.empty() && s.front() == 'x') s.remove_prefix(1);
    while (!s.empty() && s.back() == 'x') s.remove_suffix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text between the "x" marks must be a number: "x12" gives 12, while "x12a" or a
    // bare "x" gives 0.
    return ec == std::errc() && end == s.data() + s.size() ? value : 0;
}

void ScrollViewImageBehaviour::EnableBorder() {
    if (GameObject* b = border.Get()) b->SetActive(true);
}

void ScrollViewImageBehaviour::DisableBorder() {
    if (GameObject* b = border.Get()) b->SetActive(false);
}

// The label is the count that decides here: it is lowered first, and then the editor is told to
// take one from the profile. With "x1" the label becomes "x0" and the item is removed from its
// list; with "x3" it becomes "x2" and the item stays.
bool ScrollViewImageBehaviour::ConsumePotion() {
    const int q = GetQuantity();
    if (q <= 0) return false;
    if (Text* t = potionQuantity.Get()) t->text = "x" + std::to_string(std::max(q - 1, 0));
    if (AvatarCanvasController* editor = avatarCanvasController.Get()) editor->UpdateEnergyItem(itemID, -1);
    if (!healingSounds.empty()) {
        if (AudioSystem* audio = engine().GetSystem<AudioSystem>()) {
            // Static, so the generator is seeded once and then shared by all items.
            static std::minstd_rand pick{std::random_device{}()};
            const std::string& clip =
                healingSounds[std::uniform_int_distribution<std::size_t>(0, healingSounds.size() - 1)(pick)];
            const Camera* camera = Camera::Main(engine());
            // The sound is placed at the main camera, or at the origin when there is none.
            const Vector3 at = camera ? camera->transform().position() : Vector3{};
            audio->PlayClipAtPoint(clip, at, SettingsStore::GetFloat(MusicControl::kSoundVol, 1.0f));
        }
    }
    if (q - 1 <= 0) {
        // Kept as the last step, since the list destroys this object's GameObject.
        if (ScrollviewBehaviour* list = scrollviewBehaviour.Get()) list->RemoveScrollItem(gameObject());
    }
    return true;
}

void ScrollViewImageBehaviour::ChangeAvatarItem(const std::string& itemType, ContainerTouchBehaviour& slot) {
    // The slot remembers the id, so the next time it opens the list this item is the one selected.
    slot.elementID = itemID;
    if (AvatarCanvasController* editor = avatarCanvasController.Get())
        editor->UpdateAvatarItem(itemType, itemID);
}

void ScrollViewImageBehaviour::ApplyPictureSize() {
    GameObject* picture = item.Get();
    if (!picture) return;
    auto* image = picture->GetComponent<Image>();
    auto* rect = picture->GetComponent<RectTransform>();
    if (!image || !rect) return;
    // Going back to the natural size first is what keeps the growth from piling up: a picture 100
    // wide becomes 125 on hover and is still 125 when pressed as well.
    image->SetNativeSize();
    if (hovered_ || pressed_) rect->SetSize(rect->size() * scaleFactor);
}

void ScrollViewImageBehaviour::OnClick() {
    pressed_ = true;
    ApplyPictureSize();
}

void ScrollViewImageBehaviour::OnRelease() {
    pressed_ = false;
    // The touch path selects here, whereas the pointer path selects in OnPointerClick.
    if (ScrollviewBehaviour* list = scrollviewBehaviour.Get()) list->SelectItem(gameObject());
    ApplyPictureSize();
}

void ScrollViewImageBehaviour::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    ApplyPictureSize();
}

void ScrollViewImageBehaviour::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    // Leaving also ends the press, so a pointer dragged off the item doesn't leave the picture
    // enlarged.
    pressed_ = false;
    ApplyPictureSize();
}

void ScrollViewImageBehaviour::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    ApplyPictureSize();
}

// The pointer's release only shrinks the picture; its click selects, once.
void ScrollViewImageBehaviour::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyPictureSize();
}

void ScrollViewImageBehaviour::OnPointerClick(const PointerEventData&) {
    if (ScrollviewBehaviour* list = scrollviewBehaviour.Get()) list->SelectItem(gameObject());
}

std::string ScrollViewImageBehaviour::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("itemID");
    w.Int(itemID);
    w.Key("quantity");
    w.Int(GetQuantity());
    w.Key("healing");
    w.Int(GetHealingValue());
    w.Key("selected");
    w.Bool(border && border->activeSelf());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
