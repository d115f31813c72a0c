#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/ui/Color.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace paso

namespace paso::game {

class PlayerDataController;
class PlayerRanks;
class SceneLoader;

// The progress screen: when it is created it has the profile convert the uploaded day, then
// animates the experience bar from the old to the new value (with the rank-up and a second fill
// when the bar fills), then the energy bar slot by slot. The continue button leads to the title
// screen at every stage.
//
// The conversion has already raised the rank and saved it; the picture starts from the rank the
// avatar held before (`shownRank`) and moves on to the next rank's rows when the bar fills.
class AvatarProgressionHandler : public paso::Component {
public:
    static constexpr float kFillStep = 3.0f;
    static constexpr float kFillWait = 0.01f;
    static constexpr const char* kNextScene = "TitleScreen";

    // Write accessors for the conversion.
    void Exp(std::int32_t value) { exp = value; }
    void Energy(float value) { energy = value; }
    void NewExp(std::int32_t value) { newExp = value; }
    void NewEnergy(float value) { newEnergy = value; }
    void RemainingExp(std::int32_t value) { remainingExp = value; }
    void ShownRank(std::int32_t value) { shownRank = value; }

    // Draws the starting picture and starts the animation.
    void CalculateExpValues();
    // The energy picture for `energy`: the slot icons of the completed slots and the bar for the
    // slot in progress.
    void SetEnergyLevels();
    paso::Routine FillExp(float width);
    paso::Routine FillEnergy();
    void SetNextScene();
    void SetButtonBehaviour();

    std::string Inspect() const override;

    // Authored.
    paso::Ref<paso::Text> expText;
    paso::Ref<paso::Text> energyText;
    paso::Ref<paso::Text> currentRankText;
    paso::Ref<paso::Text> nextRankText;
    paso::Ref<paso::GameObject> expBgd;
    paso::Ref<paso::GameObject> expFill;
    paso::Ref<paso::GameObject> energyBgd;
    paso::Ref<paso::GameObject> energyFill;
    paso::Ref<paso::GameObject> slotsContainer;
    paso::Ref<paso::RectTransform> slotContainerRect;
    paso::Ref<paso::Button> continueButton;
    paso::Template energySlotTemplate;

    // Found when created.
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<PlayerRanks> playerRanks;
    paso::Ref<SceneLoader> scenesController;

    std::vector<paso::Ref<paso::Image>> slots;
    paso::Color enabledSlotColor = paso::Color::White();
    paso::Color disabledSlotColor = paso::Color::FromBytes(4, 248, 248, 200);
    // A full slot's picture and the hollow one of a slot still empty, so that the two differ by
    // shape as well as by tint; an empty path keeps the template's picture.
    paso::Sprite filledSlotSprite;
    paso::Sprite emptySlotSprite;

    paso::Ref<paso::RectTransform> expBgdRect;
    paso::Ref<paso::RectTransform> expFillRect;
    paso::Ref<paso::RectTransform> energyBgdRect;
    paso::Ref<paso::RectTransform> energyFillRect;

    // One animation.
    std::int32_t exp = 0;
    std::int32_t newExp = 0;
    std::int32_t remainingExp = 0;
    float energy = 0.0f;
    float newEnergy = 0.0f;
    std::int32_t energySlots = 0;
    std::int64_t levelMaxExp = 0;
    // The rank key whose rows the picture shows.
    std::int32_t shownRank = 0;
    bool remainingPending = true;

protected:
    void Start() override;

private:
    // A slot icon's tint and picture, full or empty.
    void ShowSlot(paso::Image& image, bool filled) const;
    // Shows the letters and takes the experience maximum of `shownRank`; at "S" the next letter is
    // "S" again, since no rank follows.
    void ShowRank();
    // The slot (0-based) that the energy bar stands for when the energy is `value`.
    static std::int32_t SlotInBar(float value);
    float ExpBarWidth() const;
    float EnergyBarWidth() const;
    void SetExpFill(float width);
    void SetEnergyFill(float width);
    void ClearSlots();
};

}  // namespace paso::game
