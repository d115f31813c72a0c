#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/ui/Sprite.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

namespace paso {
class RectTransform;
class Text;
}  // namespace paso

namespace paso::game {

class Player;

// The avatar's energy during a level: a large bar for the slot being spent over a column of reserve
// slots for the whole slots still held, and the rank's letter. When the large bar empties, the top
// reserve slot fades out and refills it; with no reserve left the avatar faints.
class PowerBar : public Component {
public:
    Ref<RectTransform> energy;
    Ref<Text> rankText;
    Ref<RectTransform> powerSlots;
    Template powerSlot;
    Sprite lowEnergyImg;
    Ref<Player> player;
    Ref<PlayerDataController> playerData;
    Ref<PlayerRanks> playerRanks;
    std::vector<Ref<RectTransform>> slots;
    int rankSlotsNum = 0;
    int currentPowerSlot = 0;
    float energyLevel = 0.0f;
    float energyBarFill = 0.0f;
    float energyBarSmooth = 0.0f;
    float easing = 4.0f;
    bool charging = false;
    bool canUpdate = true;

    static constexpr float kSlotGap = 6.0f;
    static constexpr float kFadeTime = 0.35f;

    std::string Inspect() const override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void RemoveSlot();
    Routine Fade(Ref<RectTransform> slot, float alpha, float seconds);
};

}  // namespace paso::game
