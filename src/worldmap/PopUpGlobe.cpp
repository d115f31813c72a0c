/*
 * Shows and hides the speech bubble and swaps the pictures of its buttons. Show activates the
 * object and starts the entrance; TriggerHideAnim starts the exit, whose closing event calls Hide
 * to deactivate the object. When no animation can run, Hide is called directly, so the bubble goes
 * away in both cases.
 */
#include "worldmap/PopUpGlobe.h"

#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/ui/Animator.h"

namespace paso::game {

void PopUpGlobe::Awake() {
    if (auto* animator = GetComponent<Animator>()) {
        animator->BindEvent(kHiddenEvent, *this, [this] { Hide(); });
    }
}

void PopUpGlobe::Show() {
    gameObject().SetActive(true);
    // The animator keeps its state while hidden: each opening plays the entrance again.
    if (auto* animator = GetComponent<Animator>()) animator->Play(kShowState);
    // A button left in its pressed picture at the last closing would otherwise still look pressed
    // on the next opening.
    SetYesReleasedAsset();
    SetNoReleasedAsset();
}

void PopUpGlobe::Hide() { gameObject().SetActive(false); }

void PopUpGlobe::TriggerHideAnim() {
    // On an inactive bubble the trigger would wait for a closing event that isn't going to come,
    // so it is switched off directly.
    if (auto* animator = GetComponent<Animator>(); animator && gameObject().activeInHierarchy()) {
        animator->SetTrigger(kHideTrigger);
    } else {
        Hide();
    }
}

void PopUpGlobe::SetHeadImg(const Sprite& sprite) {
    if (!HeadImg) return;
    HeadImg->sprite = sprite;
    HeadImg->SetNativeSize();
}

void PopUpGlobe::Picture(const Ref<TouchButtonHandler>& touch, const Sprite& sprite) {
    // An empty sprite leaves the current picture in place rather than blanking the button.
    if (!touch || sprite.empty()) return;
    if (auto* image = touch->GetComponent<Image>()) image->sprite = sprite;
}

void PopUpGlobe::SetYesPressedAsset() { Picture(yesTouch, yesPressed); }
void PopUpGlobe::SetYesReleasedAsset() { Picture(yesTouch, yesReleased); }
void PopUpGlobe::SetNoPressedAsset() { Picture(noTouch, noPressed); }
void PopUpGlobe::SetNoReleasedAsset() { Picture(noTouch, noReleased); }

std::string PopUpGlobe::Inspect() const {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("shown");
    writer.Bool(gameObject().activeInHierarchy());
    writer.Key("title");
    writer.String(textMeshTitle ? textMeshTitle->text : "");
    writer.Key("description");
    writer.String(textMeshDescription ? textMeshDescription->text : "");
    writer.Key("head");
    writer.String(HeadImg ? HeadImg->sprite.path : "");
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
