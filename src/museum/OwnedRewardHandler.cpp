/*
 * Runs one reached coupon from its message to its claim. The card's button opens the museum's
 * shared claim window and ties that window's accept and decline buttons to this card; accepting
 * records the coupon id in the profile, saves it and closes the window. SetData must supply the id
 * before a claim, since that is what gets stored.
 */
#include "museum/OwnedRewardHandler.h"

#include "museum/MuseumCanvasController.h"
#include "museum/Reward.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

void OwnedRewardHandler::Start() {
    if (!playerDataController) playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    if (!museumCanvasController)
        museumCanvasController = engine().FindObjectOfType<MuseumCanvasController>(true);
    if (!claimButton) return;
    claimButton->onClick.RemoveAllListeners();
    // The listener holds a reference it can test, not a bare this, so it checks that the card is
    // still there before calling it.
    const paso::Ref<OwnedRewardHandler> self(this);
    claimButton->onClick.AddListener([self] {
        if (self) self->OpenClaimWindow();
    });
}

void OwnedRewardHandler::SetData(const Reward& reward) {
    id = reward._id;
    if (message) {
        message->text = "Ganaste: " + reward.title + ", por haber obtenido " +
                        std::to_string(reward.totalSteps) + " pasos.";
    }
}

void OwnedRewardHandler::OpenClaimWindow() {
    MuseumCanvasController* canvas = museumCanvasController.Get();
    if (!canvas || claimed_) return;
    auto& buttons = canvas->OpenClaimPanel();
    const paso::Ref<OwnedRewardHandler> self(this);
    // The window is shared by all the coupon cards, so the listeners of the card that opened it
    // before are removed first; otherwise one accept would claim both coupons. The close button at
    // index 0 is left alone.
    if (buttons.size() > 1 && buttons[1]) {
        buttons[1]->onClick.RemoveAllListeners();
        buttons[1]->onClick.AddListener([self] {
            if (self) self->ClaimReward();
        });
    }
    if (buttons.size() > 2 && buttons[2]) {
        buttons[2]->onClick.RemoveAllListeners();
        buttons[2]->onClick.AddListener([self] {
            if (self) self->CloseWindow();
        });
    }
}

void OwnedRewardHandler::ClaimReward() {
    if (claimed_) return;
    // Set before anything else, so a second accept cannot add the id to the profile twice.
    claimed_ = true;
    if (rewardIcon) rewardIcon->sprite = openBox;
    if (claimButton) {
        claimButton->SetInteractable(false);
        claimButton->gameObject().SetActive(false);
    }
    if (PlayerDataController* profile = playerDataController.Get()) {
        profile->AddReward(id);
        // Saved at once: a claimed coupon must not come back after a crash.
        profile->SavePlayerData();
    }
    CloseWindow();
}

void OwnedRewardHandler::CloseWindow() {
    if (MuseumCanvasController* canvas = museumCanvasController.Get()) canvas->CloseClaimWindow();
}

std::string OwnedRewardHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("id");
    w.String(id);
    w.Key("claimed");
    w.Bool(claimed_);
    w.Key("message");
    w.String(message ? message->text : "");
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
