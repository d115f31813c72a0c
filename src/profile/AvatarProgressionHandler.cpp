/*
 * Plays the progress animation in a fixed order: experience bar, at most one rank-up with a second
 * fill, then the energy bar. Start looks up the scene's components, hands this handler to the
 * profile and asks it to calculate. CalculateExpValues draws the starting picture from the values
 * set through the write accessors, so those have to be set first, and starts FillExp, which goes
 * on to a second FillExp or to FillEnergy. The fills keep no progress of their own: each step
 * reads the bar's drawn width back and widens it.
 */
#include "profile/AvatarProgressionHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "profile/SceneLoader.h"

namespace paso::game {

namespace {

// A missing object gives an empty reference, which WidthOf turns into width 0.
paso::Ref<RectTransform> RectOf(const paso::Ref<paso::GameObject>& object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

float WidthOf(const paso::Ref<RectTransform>& rect) { return rect ? rect->size().x : 0.0f; }

// The share shown as a whole number out of `scale`, cut to the whole below. The small margin keeps a
// bar stopped exactly at 187 / 9335 of its width, which reads back as 186.99998 in single precision,
// from showing 186.
std::string ShareText(float fill, float whole, std::int64_t scale) {
    // A bar without width counts as share 0, which avoids a division by zero.
    const double share = whole > 0.0f ? static_cast<double>(fill) / whole : 0.0;
    // The margin is 0.05 of a shown unit: 186.99998 becomes 187.04998 and shows 187, while 186.9
    // becomes 186.95 and still shows 186.
    const auto shown = static_cast<std::int64_t>(std::floor(share * static_cast<double>(scale) + 0.05));
    return std::to_string(shown) + " / " + std::to_string(scale);
}

void SetText(const paso::Ref<paso::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

void AvatarProgressionHandler::Start() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    playerRanks = engine().FindObjectOfType<PlayerRanks>();
    scenesController = engine().FindObjectOfType<SceneLoader>();
    // Comes before CalculateAvatarValues below, so that the conversion already has this handler to
    // write its results to.
    if (playerDataController) playerDataController->ProgressionHandler(this);

    levelMaxExp = playerRanks ? playerRanks->GetMaxExp() : 0;
    // Taken before anything is drawn: SetExpFill and SetEnergyFill do nothing while the fill
    // rectangles are empty.
    expBgdRect = RectOf(expBgd);
    expFillRect = RectOf(expFill);
    energyBgdRect = RectOf(energyBgd);
    energyFillRect = RectOf(energyFill);
    ClearSlots();

    // Wired before the check below, so the button works even when the scene has no profile.
    SetButtonBehaviour();
    if (!playerDataController) {
        Log::Error("AvatarProgressionHandler: no PlayerDataController in the scene; nothing to show");
        return;
    }
    playerDataController->CalculateAvatarValues();
}

void AvatarProgressionHandler::SetButtonBehaviour() {
    if (!continueButton) return;
    continueButton->SetInteractable(true);
    // Clearing first keeps a repeated call from leaving two listeners, which would load the scene
    // twice.
    continueButton->onClick.RemoveAllListeners();
    const paso::Ref<AvatarProgressionHandler> self(this);
    continueButton->onClick.AddListener([self] {
        if (self) self->SetNextScene();
    });
}

void AvatarProgressionHandler::SetNextScene() {
    // The fills stop even when no loader is found; the screen then stays with its bars where they
    // were.
    StopAllRoutines();
    if (!scenesController) {
        Log::Error(
            "AvatarProgressionHandler: no ScenesController in the scene; staying on the progress screen");
        return;
    }
    scenesController->Load(kNextScene);
}

void AvatarProgressionHandler::ShowRank() {
    std::string current;
    std::string next;
    // Reset first: without a rank table or a row for `shownRank` both letters go blank and the
    // maximum stays 0, which the callers draw as an empty bar.
    levelMaxExp = 0;
    if (playerRanks) {
        const auto& rows = playerRanks->ranks;
        if (auto row = rows.find(shownRank); row != rows.end()) {
            current = row->second.rank;
            levelMaxExp = row->second.exp;
            auto following = rows.find(shownRank + 1);
            next = following != rows.end() ? following->second.rank : current;
        }
    }
    SetText(currentRankText, current);
    SetText(nextRankText, next);
}

void AvatarProgressionHandler::CalculateExpValues() {
    // A fill left from an earlier call would move the same bars as the new one.
    StopAllRoutines();
    // Allows one rank-up for this run; FillExp clears it when it takes that step.
    remainingPending = true;
    SetEnergyLevels();
    // Has to come before the widths below, because it sets `levelMaxExp`, their scale.
    ShowRank();
    const float whole = WidthOf(expBgdRect);
    const float max = static_cast<float>(levelMaxExp);
    SetExpFill(max > 0.0f ? static_cast<float>(exp) / max * whole : 0.0f);
    SetText(expText, std::to_string(exp) + " / " + std::to_string(levelMaxExp));
    // `newExp` is the total to reach, not an amount to add. With a track of 820 and a maximum of
    // 1000, exp 250 draws 205 units and newExp 500 gives the target 410.
    if (newExp > 0 && max > 0.0f) StartRoutine(FillExp(static_cast<float>(newExp) / max * whole));
}

// Energy 2.5 gives slot 2, and so does 3.0, whose bar is then drawn full; zero and negative values
// give slot 0.
std::int32_t AvatarProgressionHandler::SlotInBar(float value) {
    if (value <= 0.0f) return 0;
    const float whole = std::floor(value);
    // A whole amount shows its last slot complete in the bar rather than an empty next slot.
    return static_cast<std::int32_t>(whole == value ? whole - 1.0f : whole);
}

void AvatarProgressionHandler::SetEnergyLevels() {
    ClearSlots();
    energySlots = 0;
    if (playerRanks) {
        if (auto row = playerRanks->ranks.find(shownRank); row != playerRanks->ranks.end()) {
            energySlots = row->second.slots;
        }
    }
    const float W = WidthOf(slotContainerRect);
    const std::int32_t c = SlotInBar(energy);
    const float whole = WidthOf(energyBgdRect);
    // The part of the energy inside the current slot: 2.5 leaves 0.5 of the width, 3.0 leaves all
    // of it because SlotInBar stays on slot 2.
    SetEnergyFill(std::clamp(energy - static_cast<float>(c), 0.0f, 1.0f) * whole);
    SetText(energyText, ShareText(EnergyBarWidth(), whole, 100));

    if (energySlots - 1 <= 0 || !slotsContainer || !energySlotTemplate) return;
    // The last slot has no icon, only the bar. With 4 slots and energy 4.0, SlotInBar gives 3, so
    // all three icons are lit and the full bar stands for the fourth.
    const std::int32_t n = energySlots - 1;
    const float fn = static_cast<float>(n);
    // Leaves n + 1 gaps of 1% of W, one before each icon and one at the end. For W = 820 and n =
    // 3, w is 262.4: three icons take 787.2 and four gaps of 8.2 take the other 32.8.
    const float w = W / fn - W * (0.01f / fn + 0.01f);
    const float containerX = slotsContainer->transform().localPosition().x;
    for (std::int32_t i = 0; i < n; ++i) {
        paso::GameObject& icon = engine().Instantiate(energySlotTemplate, slotsContainer->transform());
        const float fi = static_cast<float>(i);
        if (auto* rect = icon.GetComponent<RectTransform>()) rect->SetWidth(w);
        // Icon centres, counted from the container's left edge at -W / 2. In the same example,
        // with containerX at 0, they fall at -270.6, 0 and 270.6.
        icon.transform().SetLocalPosition(
            {w * fi + w * 0.5f + W * (fi + 1.0f) * 0.01f + (containerX - W * 0.5f), 0.0f, 0.0f});
        paso::Image* image = icon.GetComponent<paso::Image>();
        if (image) ShowSlot(*image, i < c);
        // Added even when the icon has no image, so that index i in `slots` stays slot i; users of
        // the list test each entry.
        slots.emplace_back(image);
    }
}

void AvatarProgressionHandler::ShowSlot(paso::Image& image, bool filled) const {
    image.color = filled ? enabledSlotColor : disabledSlotColor;
    const paso::Sprite& look = filled ? filledSlotSprite : emptySlotSprite;
    if (!look.path.empty()) image.sprite = look;
}

// Widens the bar by `kFillStep` after each wait until it reaches `width`, then chooses what
// follows: the rank-up, the energy bar or the end of the animation.
paso::Routine AvatarProgressionHandler::FillExp(float width) {
    co_await paso::WaitSeconds{kFillWait};
    const float whole = WidthOf(expBgdRect);
    // The target never lies past the background: a remainder bigger than the next rank waits for
    // the next day's conversion.
    width = std::min(width, whole);
    // The limit above also lets this loop end: SetExpFill never draws past the track, so a larger
    // target would never be reached.
    while (ExpBarWidth() < width) {
        SetExpFill(std::min(ExpBarWidth() + kFillStep, width));
        // The number is worked back from the drawn width, so text and bar move together: 410 of
        // 820 units with a maximum of 1000 shows 500 / 1000.
        SetText(expText, ShareText(ExpBarWidth(), whole, levelMaxExp));
        co_await paso::WaitSeconds{kFillWait};
    }
    const bool rankRaised = playerDataController && shownRank < playerDataController->GetAvatarRankIndex();
    if (remainingPending && rankRaised) {
        // Cleared before the second fill starts, so that its end moves on to the energy even if
        // the profile's rank is higher still.
        remainingPending = false;
        ++shownRank;
        ShowRank();
        // One unit of width, not a share: the bar starts again almost empty.
        SetExpFill(1.0f);
        // ShowRank has just loaded the new rank's maximum, the scale for the remainder: 300 of
        // 1500 on an 820 track gives 164. A maximum of 0 gives target 0, and the next fill ends
        // without a step.
        const float max = static_cast<float>(levelMaxExp);
        StartRoutine(FillExp(max > 0.0f ? static_cast<float>(remainingExp) / max * whole : 0.0f));
    } else if (energy < newEnergy) {
        StartRoutine(FillEnergy());
    } else if (continueButton) {
        continueButton->SetInteractable(true);
    }
}

// From energy 1.5 to 3.0 the bar starts half full on slot 1, fills up, lights icon 1, restarts on
// slot 2 and stops there full. That is the picture SetEnergyLevels draws for 3.0.
paso::Routine AvatarProgressionHandler::FillEnergy() {
    co_await paso::WaitSeconds{kFillWait};
    const float whole = WidthOf(energyBgdRect);
    std::int32_t slot = SlotInBar(energy);
    while (true) {
        const float share = std::clamp(newEnergy - static_cast<float>(slot), 0.0f, 1.0f);
        const float target = share * whole;
        while (EnergyBarWidth() < target) {
            SetEnergyFill(std::min(EnergyBarWidth() + kFillStep, target));
            SetText(energyText, ShareText(EnergyBarWidth(), whole, 100));
            co_await paso::WaitSeconds{kFillWait};
        }
        // Ends on a partly filled slot, or on a full one when the energy stops exactly at its end,
        // the same choice SlotInBar makes for whole amounts.
        if (share < 1.0f || newEnergy <= static_cast<float>(slot + 1)) break;
        // The slot is complete: its icon lights up and the bar starts on the next one.
        SetText(energyText, "0 / 100");
        // The bounds test is needed because the last slot has no icon.
        if (slot < static_cast<std::int32_t>(slots.size()) && slots[slot]) ShowSlot(*slots[slot], true);
        SetEnergyFill(1.0f);
        ++slot;
    }
    if (continueButton) continueButton->SetInteractable(true);
}

float AvatarProgressionHandler::ExpBarWidth() const { return WidthOf(expFillRect); }
float AvatarProgressionHandler::EnergyBarWidth() const { return WidthOf(energyFillRect); }

// Without a track the limit is 0, so the fill collapses instead of spreading freely.
void AvatarProgressionHandler::SetExpFill(float width) {
    if (expFillRect) expFillRect->SetWidth(std::min(width, WidthOf(expBgdRect)));
}

void AvatarProgressionHandler::SetEnergyFill(float width) {
    if (energyFillRect) energyFillRect->SetWidth(std::min(width, WidthOf(energyBgdRect)));
}

void AvatarProgressionHandler::ClearSlots() {
    for (const paso::Ref<paso::Image>& icon : slots) {
        // Destroys the icon's whole object, not just its image.
        if (icon) engine().Destroy(icon->gameObject());
    }
    slots.clear();
}

std::string AvatarProgressionHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("exp");
    w.Int(exp);
    w.Key("newExp");
    w.Int(newExp);
    w.Key("remainingExp");
    w.Int(remainingExp);
    w.Key("energy");
    w.Float(energy);
    w.Key("newEnergy");
    w.Float(newEnergy);
    w.Key("energySlots");
    w.Int(energySlots);
    w.Key("levelMaxExp");
    w.Int(levelMaxExp);
    w.Key("shownRank");
    w.Int(shownRank);
    w.Key("remainingPending");
    w.Bool(remainingPending);
    w.Key("expFillWidth");
    w.Float(ExpBarWidth());
    w.Key("expBgdWidth");
    w.Float(WidthOf(expBgdRect));
    w.Key("energyFillWidth");
    w.Float(EnergyBarWidth());
    w.Key("energyBgdWidth");
    w.Float(WidthOf(energyBgdRect));
    w.Key("slots");
    w.Int(static_cast<std::int64_t>(slots.size()));
    // The slot icons in their hollow picture, the empty ones.
    w.Key("emptySlots");
    // Counted by picture, not by tint, so the result is 0 when no hollow picture is set.
    w.Int(std::count_if(slots.begin(), slots.end(), [this](const paso::Ref<paso::Image>& image) {
        return image && !emptySlotSprite.path.empty() && image->sprite.path == emptySlotSprite.path;
    }));
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
