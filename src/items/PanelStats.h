#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

namespace paso::game {

// The stats pop-up: the rank, the experience toward the next rank and the profile's counters,
// read afresh every time it is shown. It shrinks away on "Hide" before it is switched off.
class PanelStats : public Component {
public:
    // Names shared with the pop-up's animator.
    static constexpr const char* kHideTrigger = "Hide";
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kHiddenEvent = "OnHidden";

    // Plays the hiding animation, whose end switches the pop-up off (at once without an animator).
    void Hide();
    void Deactivate();

    std::string Inspect() const override;

    Ref<Image> expBar;
    Ref<Text> currentRankText;
    Ref<Text> nextRankText;
    Ref<Text> stepsText;
    Ref<Text> levelsText;
    Ref<Text> enemiesText;
    Ref<Text> medalsText;
    Ref<Text> rodiriText;
    Ref<Text> zorarizText;
    Ref<Text> viviredText;
    // Found when shown.
    Ref<PlayerDataController> playerData;
    Ref<PlayerRanks> playerRanks;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace paso::game
