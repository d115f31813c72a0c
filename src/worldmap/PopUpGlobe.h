#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "worldmap/TouchButtonHandler.h"

namespace paso::game {

// The speech bubble that asks, once the avatar stands at a capsule, whether to enter its level:
// the boss's head, the level's title and line, and the yes and no buttons, whose pictures sink while
// pressed. The capsule's map button wires the buttons each time a walk starts.
class PopUpGlobe : public Component {
public:
    // Names shared with the bubble's animator: the hide trigger, the entrance state and the event at
    // the end of the hide animation.
    static constexpr const char* kHideTrigger = "Hide";
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kHiddenEvent = "OnHidden";

    Ref<Button> yesButton;
    Ref<Button> noButton;
    Ref<TouchButtonHandler> yesTouch;
    Ref<TouchButtonHandler> noTouch;
    Ref<Text> textMeshTitle;
    Ref<Text> textMeshDescription;
    Sprite yesPressed, yesReleased, noPressed, noReleased;
    Ref<Image> HeadImg;

    void Show();
    void Hide();
    // Plays the hide animation, which switches the bubble off when it ends (at once without one).
    void TriggerHideAnim();
    // The head image takes the sprite at its natural size.
    void SetHeadImg(const Sprite& sprite);
    void SetYesPressedAsset();
    void SetYesReleasedAsset();
    void SetNoPressedAsset();
    void SetNoReleasedAsset();

    Button* GetYesButton() const { return yesButton.Get(); }
    Button* GetNoButton() const { return noButton.Get(); }
    TouchButtonHandler* GetYesTouch() const { return yesTouch.Get(); }
    TouchButtonHandler* GetNoTouch() const { return noTouch.Get(); }
    Text* GetTextMeshTitle() const { return textMeshTitle.Get(); }
    Text* GetTextMeshDescription() const { return textMeshDescription.Get(); }

    std::string Inspect() const override;

protected:
    void Awake() override;

private:
    static void Picture(const Ref<TouchButtonHandler>& touch, const Sprite& sprite);
};

}  // namespace paso::game
