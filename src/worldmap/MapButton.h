#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "play/Player.h"
#include "worldmap/PopUpGlobe.h"
#include "worldmap/TouchButtonHandler.h"

namespace paso::game {

class MapPathing;

// On every capsule: a tap walks the avatar along the capsule's road and, on arrival, the speech
// bubble asks whether to enter the capsule's level. The capsule fills the bubble's texts and says
// whether it may be tapped.
class MapButton : public Component, public PointerClickHandler {
public:
    Sprite headSprite;
    std::string titleText;
    std::string descriptionText;
    std::string sceneToLoad;
    // The road to this capsule, ending at it, in the space of the capsule's map (it moves with it).
    std::vector<Vector3> roadWaypoint;
    bool canTap = false;
    // Walking speed to this capsule, units per second.
    float speed = 4.0f;
    Ref<MapPathing> mapPathing;
    Ref<Player> player;
    Ref<PopUpGlobe> globe;
    Ref<Button> yesButton;
    Ref<Button> noButton;
    Ref<TouchButtonHandler> yesTouch;
    Ref<TouchButtonHandler> noTouch;
    Ref<Text> textMeshTitle;
    Ref<Text> textMeshDescription;

    // Starts the walk along the road; the bubble opens at the end when `openGlobe`.
    void SetEndWayPoint(bool openGlobe);
    // A tap through code: the same rule as a tap on the capsule.
    void OnClick();
    void OnPointerClick(const PointerEventData& event) override;
    void SetCanTap(bool tap) { canTap = tap; }
    void SetTitleText(std::string text) { titleText = std::move(text); }
    void SetDescriptionText(std::string text) { descriptionText = std::move(text); }
    // The road in world space.
    std::vector<Vector3> GetroadWaypoint() const;
    // The bubble's yes: opens the capsule's level.
    void ChangeScene();

    std::string Inspect() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void FindCollaborators();
};

}  // namespace paso::game
