/*
 * Shows the avatar's energy as one large bar for the slot in use and a stack of small ones for the
 * reserve. Start splits the profile's energy between them; LateUpdate eases the bar towards its
 * part and, when it runs empty, takes the next slot through RemoveSlot. The flag charging stays
 * set until Fade ends, so one emptying takes one slot, and an empty reserve makes the player
 * faint.
 */
#include "play/PowerBar.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/Player.h"

namespace paso::game {

void PowerBar::Start() {
    player = engine().FindObjectOfType<Player>();
    playerData = engine().FindObjectOfType<PlayerDataController>();
    playerRanks = engine().FindObjectOfType<PlayerRanks>();
    energyLevel = playerData ? playerData->GetAvatarCurrentEnergy() : 0.0f;
    if (playerRanks && playerRanks->currentRank) {
        if (rankText) rankText->text = playerRanks->currentRank->rank;
        rankSlotsNum = playerRanks->currentRank->slots;
    }
    // A whole number shows a full large bar and one slot less in reserve.
    const float whole = std::floor(energyLevel);
    // An energy of 3.4 gives three in reserve and a bar at 0.4; exactly 3 gives two and a full
    // bar.
    const int count = static_cast<int>(whole == energyLevel ? whole - 1.0f : whole);
    currentPowerSlot = count;
    energyBarFill = energyBarSmooth = energyLevel - static_cast<float>(count);
    easing = 4.0f;
    if (energy) {
        if (auto* image = energy->GetComponent<Image>()) image->SetFillAmount(energyBarSmooth);
    }
    // N - 1 slots fill the bar's height; a rank of one slot has no reserve to show.
    if (currentPowerSlot < 1 || !energy || !powerSlots || !powerSlot || rankSlotsNum < 2) return;
    const float height = energy->size().y;
    const int gaps = rankSlotsNum - 1;
    const float h = (height - kSlotGap * static_cast<float>(gaps)) / static_cast<float>(gaps);
    for (int i = 0; i < currentPowerSlot; ++i) {
        GameObject& slot = engine().Instantiate(powerSlot, powerSlots->transform());
        auto* rect = slot.GetComponent<RectTransform>();
        if (!rect) continue;
        // Anchored at the bottom middle, the slots stack upwards, so the last in the list is the
        // top one and goes first.
        rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect->SetSize({rect->size().x, h});
        rect->SetAnchoredPosition(
            {0.0f, h * (static_cast<float>(i) + 0.5f) + kSlotGap * static_cast<float>(i)});
        slot.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        slots.emplace_back(rect);
    }
}

void PowerBar::LateUpdate() {
    if (!canUpdate) return;
    energyLevel = playerData ? playerData->GetAvatarCurrentEnergy() : 0.0f;
    // Once the target has reached zero it stays there until the next refill.
    if (energyBarFill > 0.0f) energyBarFill = energyLevel - static_cast<float>(currentPowerSlot);
    // Easing only nears its target, so the bar passes zero because the target stopped just below
    // it: energy 1.99 with a count of 2 gives -0.01.
    energyBarSmooth += (energyBarFill - energyBarSmooth) * time().deltaTime() * easing;
    if (energy) {
        if (auto* image = energy->GetComponent<Image>()) image->SetFillAmount(energyBarSmooth);
    }
    if (energyBarSmooth <= 0.0f && !charging) {
        charging = true;
        currentPowerSlot = static_cast<int>(std::floor(energyLevel));
        // The target must be positive again for the lines above to follow the energy; at 1.99 the
        // count is now 1 and the next target 0.99. With no energy left it stays down and the bar
        // stays empty.
        if (energyLevel > 0.0f) energyBarFill = 1.0f;
        RemoveSlot();
    }
}

void PowerBar::RemoveSlot() {
    if (slots.empty()) {
        Log::Info("COSOPOB");
        canUpdate = false;
        if (player) player->Faint();
        return;
    }
    Ref<RectTransform> top = slots.back();
    auto* image = top ? top->GetComponent<Image>() : nullptr;
    // A slot already fading is on its way out; it must not be taken twice.
    if (image && image->color.a < 1.0f) return;
    // Off the list at once, though the object lives until its fade is over, so the next call finds
    // the slot below.
    slots.pop_back();
    if (top) {
        StartRoutine(Fade(top, 0.0f, kFadeTime));
        engine().Destroy(top->gameObject(), kFadeTime + 0.05f);
    }
    // With the last reserve gone the large bar changes to its low-energy picture.
    if (slots.empty() && energy) {
        if (auto* bar = energy->GetComponent<Image>()) bar->sprite = lowEnergyImg;
    }
}

Routine PowerBar::Fade(Ref<RectTransform> slot, float alpha, float seconds) {
    auto* image = slot ? slot->GetComponent<Image>() : nullptr;
    const float start = image ? image->color.a : 1.0f;
    for (float t = 0.0f; t < 1.0f;) {
        if (slot && image) image->color = Color{1.0f, 1.0f, 1.0f, start + (alpha - start) * t};
        co_await NextFrame{};
        t += time().deltaTime() / seconds;
    }
    // Waits as long again after the fade before the next slot may go. The slot's object is
    // destroyed meanwhile, so nothing here touches it any more.
    co_await WaitSeconds{seconds};
    charging = false;
}

std::string PowerBar::Inspect() const {
    return std::string("{\"slots\":") + std::to_string(slots.size()) +
           ",\"rankSlotsNum\":" + std::to_string(rankSlotsNum) +
           ",\"currentPowerSlot\":" + std::to_string(currentPowerSlot) +
           ",\"energyLevel\":" + std::to_string(energyLevel) +
           ",\"energyBarFill\":" + std::to_string(energyBarFill) +
           ",\"energyBarSmooth\":" + std::to_string(energyBarSmooth) +
           ",\"charging\":" + (charging ? "true" : "false") +
           ",\"canUpdate\":" + (canUpdate ? "true" : "false") + "}";
}

}  // namespace paso::game
