/*
 * Holds the state the museum's tabs, panels and coupon cards share. Tabs record themselves here
 * and raise the panel-changing flag, panels read the active tab from here, and coupon cards borrow
 * the one claim window and its buttons. Medal rewards are paid into the profile and then shown on
 * the top bar.
 */
#include "museum/MuseumCanvasController.h"

#include "museum/MuseumTagsHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Button.h"
#include "profile/PlayerDataController.h"
#include "shell/MainCanvasController.h"

namespace paso::game {

void MuseumCanvasController::Awake() {
    if (!playerDataController) playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    if (!mainCanvas) mainCanvas = engine().FindObjectOfType<MainCanvasController>(true);
}

void MuseumCanvasController::ActiveTag(MuseumTagsHandler& tag) {
    // A tab raises its own flag before it calls this, so clearing must skip the same tab or it
    // would switch itself off.
    if (MuseumTagsHandler* previous = activeTag_.Get(); previous && previous != &tag)
        previous->IsActive(false);
    activeTag_ = tag;
}

std::vector<paso::Ref<paso::Button>>& MuseumCanvasController::OpenClaimPanel() {
    if (claimGiftPanel) claimGiftPanel->SetActive(true);
    // The live list, not a copy: the calling card puts its own listeners on these buttons.
    return claimButtons;
}

void MuseumCanvasController::CloseClaimWindow() {
    if (claimGiftPanel) claimGiftPanel->SetActive(false);
}

void MuseumCanvasController::AddMedalReward(const std::string& type, int quantity) {
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    if (type == "Coins")
        profile->UpdateUserCoins(quantity);
    else if (type == "Gems")
        profile->UpdateUserGems(quantity);
    else
        return;
    // Reached for a paid type only; both counters are refreshed whichever balance changed.
    if (MainCanvasController* bar = mainCanvas.Get()) {
        bar->SetCoins();
        bar->SetGems();
    }
}

std::string MuseumCanvasController::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("activeTag");
    w.String(activeTag_ ? activeTag_->Name() : "");
    w.Key("isChangingPanel");
    w.Bool(isChangingPanel_);
    w.Key("claimWindowOpen");
    w.Bool(claimGiftPanel && claimGiftPanel->activeSelf());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
