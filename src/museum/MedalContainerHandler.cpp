/*
 * Runs one medal card from filling to claiming or removal. MedalData ties the card to an entry of
 * the handler's list and PopulateMedal draws it; a tap then sets the animator's "Active" flag.
 * FixedUpdate watches the animator and allows the claim once an opening state is reached, and
 * ModifyStatus pays it out. The animator's "Active" and "Hide" flags hold the card's state, while
 * canTouch and canPressButton guard the tap and the claim.
 */
#include "museum/MedalContainerHandler.h"

#include "museum/MedalsHandler.h"
#include "museum/MuseumCanvasController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

void MedalContainerHandler::Awake() {
    if (!playerDataController) playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    if (!museumCanvasController)
        museumCanvasController = engine().FindObjectOfType<MuseumCanvasController>(true);
    if (!animator) animator = GetComponent<paso::Animator>();
}

// The handler and index are set first, because PopulateMedal finds its medal through them.
void MedalContainerHandler::MedalData(MedalsHandler& handler, int index) {
    handler_ = handler;
    index_ = index;
    PopulateMedal();
}

// The medal is looked up on each call instead of being kept as a pointer. A handler that is gone
// or an index outside the list gives null, which callers have to check.
ScriptableMedal* MedalContainerHandler::MedalData() const {
    MedalsHandler* handler = handler_.Get();
    if (!handler || index_ < 0 || index_ >= static_cast<int>(handler->GetMedals().size())) return nullptr;
    return &handler->GetMedals()[static_cast<std::size_t>(index_)];
}

void MedalContainerHandler::PopulateMedal() {
    const ScriptableMedal* medal = MedalData();
    if (!medal) return;
    if (icon) {
        icon->sprite = medal->IconSprite();
        // A medal still to earn is drawn faded; met and claimed ones in full colour.
        icon->color = medal->MeetsCondition() ? paso::Color::White() : paso::Color{0.55f, 0.55f, 0.6f, 0.75f};
    }
    // A rank medal shows its rank as text in place of the number, and a condition value of 0 shows
    // no number.
    const bool isRank = medal->ConditionType() == "AvatarRank";
    if (medal->ConditionValue() != 0 && !isRank) {
        if (medalRequiremnet) {
            medalRequiremnet->text = std::to_string(medal->ConditionValue());
            medalRequiremnet->gameObject().SetActive(true);
        }
    } else {
        if (medalRequiremnet) medalRequiremnet->gameObject().SetActive(false);
        if (isRank && rank) {
            rank->text = medal->Rank();
            rank->gameObject().SetActive(true);
        }
    }
    if (medal->ConditionType() == "BeatedZorariz" && medalRequiremnet)
        medalRequiremnet->color = zorarizTexgtColor;
    if (claimedMark) claimedMark->SetActive(medal->ClaimedStatus());
    if (lockIcon) lockIcon->SetActive(!medal->MeetsCondition() && !medal->ClaimedStatus());
    // Only a medal that is met and not yet claimed can be opened, so the reward details and the
    // claim listener are set up for that case alone.
    if (medal->MeetsCondition() && !medal->ClaimedStatus()) {
        if (alert) alert->SetActive(true);
        canTouch = true;
        if (reward) reward->sprite = medal->RewardSprite();
        if (title) title->text = medal->Title();
        if (rewardText) rewardText->text = std::to_string(medal->RewardQuantity());
        if (claimButton) {
            // The button stays off until FixedUpdate sees the card open. Old listeners are removed
            // so that filling the card again does not make one press call ModifyStatus twice.
            claimButton->SetInteractable(false);
            claimButton->onClick.RemoveAllListeners();
            const paso::Ref<MedalContainerHandler> self(this);
            claimButton->onClick.AddListener([self] {
                if (self) self->ModifyStatus();
            });
        }
    }
}

void MedalContainerHandler::OnPointerClick(const paso::PointerEventData&) { OnPress(); }

void MedalContainerHandler::OnPress() {
    if (!canTouch || IsActive()) return;
    // The last sibling is drawn on top, so the opened card covers its neighbours.
    transform().SetAsLastSibling();
    IsActive(true);
}

void MedalContainerHandler::FixedUpdate() {
    if (!animator) return;
    // Both are needed: the flag says the card is to go, the state says its animation has got that
    // far. Nothing after the destruction may touch the card, hence the return.
    if (IsHiding() && animator->IsInState(kHideState)) {
        engine().Destroy(gameObject());
        return;
    }
    // Cards of the upper and lower row open with different animations, and reaching either state
    // enables the claim.
    if (IsActive() && (animator->IsInState(kOpenDownTop) || animator->IsInState(kOpenTopDown))) {
        canPressButton = true;
        if (claimButton) claimButton->SetInteractable(true);
    }
    if (details) details->SetActive(IsActive());
    // The alert waits under an opened card: it says "open me", which the card already is.
    if (alert) alert->SetActive(canTouch && !IsActive() && !IsHiding());
}

void MedalContainerHandler::ModifyStatus() {
    if (!canPressButton) return;
    ScriptableMedal* medal = MedalData();
    if (!medal) return;
    // The flags are cleared before anything is paid, so a second press stops at the check above.
    // With "Active" off, FixedUpdate does not set canPressButton again while the card closes.
    IsActive(false);
    canTouch = false;
    canPressButton = false;
    medal->ClaimedStatus(true);
    if (alert) alert->SetActive(false);
    if (claimButton) claimButton->SetInteractable(false);
    if (claimedMark) claimedMark->SetActive(true);
    PlayerDataController* profile = playerDataController.Get();
    if (!profile) return;
    profile->AddMedal(medal->MedalID());
    if (MuseumCanvasController* canvas = museumCanvasController.Get()) {
        canvas->AddMedalReward(medal->RewardType(), medal->RewardQuantity());
    }
    // The claimed id and its reward are kept together: a claim lost in a crash would pay again, a
    // reward lost would be a medal paid for nothing.
    profile->SavePlayerData();
}

// Without an animator the card always reads as closed.
bool MedalContainerHandler::IsActive() const { return animator && animator->GetBool("Active"); }

void MedalContainerHandler::IsActive(bool value) {
    if (animator) animator->SetBool("Active", value);
}

bool MedalContainerHandler::IsHiding() const { return animator && animator->GetBool("Hide"); }

// The alert goes off at once rather than at the next FixedUpdate.
void MedalContainerHandler::IsHiding(bool value) {
    if (animator) animator->SetBool("Hide", value);
    if (alert) alert->SetActive(false);
}

std::string MedalContainerHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    const ScriptableMedal* medal = MedalData();
    w.Key("medalID");
    w.Int(medal ? medal->MedalID() : -1);
    w.Key("canTouch");
    w.Bool(canTouch);
    w.Key("canPressButton");
    w.Bool(canPressButton);
    w.Key("active");
    w.Bool(IsActive());
    w.Key("claimed");
    w.Bool(medal && medal->ClaimedStatus());
    w.Key("alert");
    w.Bool(alert && alert->activeSelf());
    w.Key("requirement");
    // A hidden label is reported as an empty string, so text left in it is not mistaken for a
    // shown goal.
    w.String(medalRequiremnet && medalRequiremnet->gameObject().activeSelf() ? medalRequiremnet->text : "");
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
