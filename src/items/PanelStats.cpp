/*
 * Fills the stats pop-up from the profile and the rank table each time it is enabled, then plays
 * its entrance. Closing runs the other way: Hide sets the animator's trigger, and the animation's
 * end event calls Deactivate, which switches the object off. Without an animator, Hide calls
 * Deactivate itself.
 */
#include "items/PanelStats.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Animator.h"

namespace paso::game {

namespace {

// A label that isn't wired up is skipped, so a pop-up may leave out some of them.
void Show(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

}  // namespace

void PanelStats::Awake() {
    if (auto* animator = GetComponent<Animator>())
        animator->BindEvent(kHiddenEvent, *this, [this] { Deactivate(); });
}

void PanelStats::OnEnable() {
    playerData = engine().FindObjectOfType<PlayerDataController>(true);
    playerRanks = engine().FindObjectOfType<PlayerRanks>(true);
    PlayerDataController* profile = playerData.Get();
    PlayerRanks* ranks = playerRanks.Get();
    // Without both sources the labels and the bar keep what they last showed, and the entrance
    // isn't played.
    if (!profile || !ranks) return;
    // The rank is set first, because the maximum experience and both rank names are then read from
    // the same object.
    ranks->SetRankProperties(profile->GetAvatarRankIndex());
    const auto max = static_cast<float>(ranks->GetMaxExp());
    // Total experience over the rank's maximum, held within 0 to 1: 150 of 600 fills 0.25 and 700
    // of 600 fills 1. A maximum of 0 gives an empty bar instead of a division by zero.
    if (Image* bar = expBar.Get())
        bar->SetFillAmount(
            max > 0.0f ? std::clamp(static_cast<float>(profile->GetUserTotalExp()) / max, 0.0f, 1.0f) : 0.0f);
    Show(currentRankText, ranks->GetRank());
    Show(nextRankText, ranks->GetNextRank());
    Show(stepsText, std::to_string(profile->GetMedalConditionSteps()));
    Show(levelsText, std::to_string(profile->GetMedalConditionLevelsPlayed()));
    Show(enemiesText, std::to_string(profile->GetMedalConditionBeatedEnemies()));
    Show(medalsText, std::to_string(profile->GetMedalConditionCollectedMedals()));
    Show(rodiriText, std::to_string(profile->GetMedalConditionBeatedRodiri()));
    Show(zorarizText, std::to_string(profile->GetMedalConditionBeatedZorariz()));
    Show(viviredText, std::to_string(profile->GetMedalConditionBeatedVivired()));
    // Each opening plays the entrance again.
    if (auto* animator = GetComponent<Animator>()) animator->Play(kShowState);
}

void PanelStats::Hide() {
    if (auto* animator = GetComponent<Animator>()) {
        animator->SetTrigger(kHideTrigger);
    } else {
        Deactivate();
    }
}

void PanelStats::Deactivate() { gameObject().SetActive(false); }

std::string PanelStats::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("expFill");
    w.Double(expBar ? expBar->fillAmount() : 0.0);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
