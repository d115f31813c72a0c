/*
 * Drives the special attack's charge bar. Update eases the shown fill towards the avatar's energy
 * until it counts as full, then stands still; ChargeDown spends the charge and sets Update going
 * again.
 */
#include "play/AttackButton.h"

#include "platform/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "play/Player.h"

namespace paso::game {

void AttackButton::Awake() {
    player = engine().FindObjectOfType<Player>();
    // Both values start at the current energy, so the bar does not sweep up from zero on load.
    energyBarFill = energyBarSmooth = player ? player->attackEnergy / 100.0f : 0.0f;
}

void AttackButton::Update() {
    if (isCharged) return;
    energyBarFill = player ? player->attackEnergy / 100.0f : 0.0f;
    // Closes a share of the gap each frame: with easing 4 and a 0.02 s frame, 8% of what is left.
    energyBarSmooth += (energyBarFill - energyBarSmooth) * time().deltaTime() * easing;
    if (fillImage) fillImage->SetFillAmount(energyBarSmooth);
    // The eased value only creeps towards 1, so 0.95 counts as full. The trigger fires once, as
    // isCharged stops further updates.
    if (fillImage && fillImage->fillAmount() >= 0.95f && !isCharged) {
        isCharged = true;
        if (auto* anim = GetComponent<Animator>()) anim->SetTrigger(kChargedUp);
    }
}

void AttackButton::ChargeDown() {
    // A stunned avatar keeps its charge.
    if (!player || player->isStuned) return;
    isCharged = false;
    player->attackEnergy = 0.0f;
    player->SpecialAttack();
    energyBarSmooth = 0.0f;
    if (fillImage) fillImage->SetFillAmount(0.0f);
    if (auto* own = GetComponent<Button>()) own->SetInteractable(false);
    if (specialButton) specialButton->SetInteractable(false);
    if (auto* anim = GetComponent<Animator>()) anim->SetTrigger(kChargedDown);
}

std::string AttackButton::Inspect() const {
    return std::string("{\"isCharged\":") + (isCharged ? "true" : "false") +
           ",\"energyBarFill\":" + std::to_string(energyBarFill) +
           ",\"energyBarSmooth\":" + std::to_string(energyBarSmooth) + "}";
}

}  // namespace paso::game
