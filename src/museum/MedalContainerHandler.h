#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/PointerHandlers.h"

namespace paso {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace paso

namespace paso::game {

class MedalsHandler;
class MuseumCanvasController;
class PlayerDataController;
class ScriptableMedal;

// One medal card of the museum: the medal's picture and goal; a met medal shows its alert, opens on a
// tap and is claimed through its button once the opening animation plays. Each state has its own
// badge besides the medal's shade: a padlock while still to earn, the "!" when met, a tick when claimed.
class MedalContainerHandler : public paso::Component, public paso::PointerClickHandler {
public:
    static constexpr const char* kOpenTopDown = "MedalOpenTopDown";
    static constexpr const char* kOpenDownTop = "MedalOpenDownTop";
    static constexpr const char* kHideState = "HideMedal";

    paso::Ref<MuseumCanvasController> museumCanvasController;
    paso::Ref<paso::Image> icon;
    paso::Ref<paso::Image> reward;
    paso::Ref<paso::Text> rank;
    paso::Ref<paso::Text> title;
    paso::Ref<paso::Text> rewardText;
    paso::Ref<paso::Text> medalRequiremnet;
    paso::Ref<paso::Button> claimButton;
    paso::Ref<paso::GameObject> alert;
    // The padlock of a medal still to earn.
    paso::Ref<paso::GameObject> lockIcon;
    // What an opened card shows (title, reward, claim button) and the mark of a claimed medal.
    paso::Ref<paso::GameObject> details;
    paso::Ref<paso::GameObject> claimedMark;
    paso::Ref<PlayerDataController> playerDataController;
    // "Texgt": spelled so on purpose (docs/architecture.md, glossary).
    paso::Color zorarizTexgtColor{0.16862746f, 0.22352941f, 0.43529412f, 1.0f};
    paso::Ref<paso::Animator> animator;
    bool canTouch = false;
    bool canPressButton = false;

    // The card shows the medal at `index` of the handler's list; setting it fills the card.
    void MedalData(MedalsHandler& handler, int index);
    ScriptableMedal* MedalData() const;
    void PopulateMedal();
    void OnPress();
    void ModifyStatus();

    bool IsActive() const;
    void IsActive(bool value);
    bool IsHiding() const;
    void IsHiding(bool value);

    void OnPointerClick(const paso::PointerEventData& event) override;
    std::string Inspect() const override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    paso::Ref<MedalsHandler> handler_;
    int index_ = -1;
};

}  // namespace paso::game
