/*
 * Shows a player's name, rank and energy, and plays the refilling of that energy. SetProperties
 * splits the stored energy into full slots and a bar, then SetEnergyLevels draws both.
 * RecoverHealth works out and stores the final energy at once, then Heal sets a target that Update
 * moves the fill towards frame by frame, calling Heal again for each spill into a further slot.
 * The bar's level and the fill's x position describe the same state and have to change together.
 * EnergyAfter repeats the rules of Heal and Update without the animation, so a change to one
 * belongs in the other too.
 */
#include "items/StatsPanelBehaviour.h"

#include <cmath>

#include "items/AvatarCanvasController.h"
#include "items/ScrollviewBehaviour.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Mathf.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Utf8.h"

namespace paso::game {

namespace {

// Gaps between the slot marks and at both ends, in shares of the container's width.
constexpr float kGap = 0.01f;
// A leftover of this share of a slot or less is not carried into the next one.
constexpr float kLeftoverFloor = 0.99f / 100.0f;
// Percentages are read with this slack so a level such as 0.35, which single precision holds as
// 0.34999999, shows as 35.
constexpr float kPercentSlack = 1e-3f;

// Rounds down, so 0.999 shows as 99. A level of 0.35 gives about 34.999999, the slack lifts it
// just past 35, and 35 is shown.
int Percent(float level) { return static_cast<int>(std::floor(level * 100.0f + kPercentSlack)); }

// Goes by the percentage, not the raw float, so a bar that reads 100 counts as full even when its
// level is a hair below 1, such as 0.999995.
bool Full(float level) { return Percent(level) >= 100; }

RectTransform* RectOf(GameObject* o) { return o ? o->GetComponent<RectTransform>() : nullptr; }

// Strips spaces and tabs only. Text made of nothing else gives an empty string; "  Ana " has its
// first letter at 2 and its last at 4, so 3 characters are kept.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

StatsPanelBehaviour::Split StatsPanelBehaviour::SplitEnergy(float energy) {
    const float whole = std::floor(energy);
    const int s = static_cast<int>(whole == energy ? energy - 1.0f : whole);
    Split split;
    split.slots = std::max(s, 0);
    split.bar = energy - static_cast<float>(split.slots);
    return split;
}

void StatsPanelBehaviour::Awake() {
    if (GameObject* edit = editNameButton.Get()) editNameButtonComponent = edit->GetComponent<Button>();
    if (GameObject* energy = energyButton.Get()) energyButtonComponent = energy->GetComponent<Button>();
    energyFillRect = RectOf(energyFill.Get());
    if (Image* container = slotsContainer.Get()) slotContainerRect = container->GetComponent<RectTransform>();
    slots.clear();
    if (RectTransform* fill = energyFillRect.Get()) {
        const Vector2 p = fill->anchoredPosition();
        targetPos = {p.x, p.y, 0.0f};
    }
    // The listeners hold a Ref and test it before use, because a button can still fire after this
    // panel is gone.
    const Ref<StatsPanelBehaviour> self(this);
    if (Button* edit = editNameButtonComponent.Get()) {
        edit->onClick.RemoveAllListeners();
        edit->onClick.AddListener([self] {
            if (self) self->EditName();
        });
    }
    if (Button* energy = energyButtonComponent.Get()) {
        energy->onClick.RemoveAllListeners();
        energy->onClick.AddListener([self] {
            if (self) self->EnableInventoryPanel("Potions");
        });
    }
    if (InputField* name = nameTextArea.Get()) {
        // The name stays read-only until EditName opens it, and ResetEditNameButton locks it again
        // when editing ends.
        name->SetInteractable(false);
        name->onEndEdit.AddListener([self](const std::string& text) {
            if (self) self->ResetEditNameButton(text);
        });
    }
}

void StatsPanelBehaviour::SetProperties(const std::string& name, int rankIndex, float currentEnergy) {
    // Parts wired after creation are taken now.
    if (!energyFillRect) energyFillRect = RectOf(energyFill.Get());
    if (!slotContainerRect && slotsContainer)
        slotContainerRect = slotsContainer->GetComponent<RectTransform>();
    // The rank decides how many slots there are, so it is read before the marks are built. Without
    // a PlayerRanks object the earlier rank and slot count stay in use.
    if (!playerRanks) playerRanks = engine().FindObjectOfType<PlayerRanks>(true);
    if (PlayerRanks* ranks = playerRanks.Get()) {
        ranks->SetRankProperties(rankIndex);
        rank = ranks->GetRank();
        energySlots = ranks->GetEnergySlots();
    }
    avatarName = name;
    if (InputField* field = nameTextArea.Get()) field->SetText(name);
    if (Text* label = rankObject.Get()) label->text = rank;

    energyLevel = currentEnergy;
    // Both halves of the split have to be in place before SetEnergyLevels, which draws the bar
    // from one and colours the marks from the other.
    const Split split = SplitEnergy(currentEnergy);
    currentSlots = split.slots;
    currentEnergyLevel = split.bar;
    SetEnergyLevels();
    // Full energy (the bar and every mark full) has no use for potions: a potion used then would
    // be spent for nothing.
    if (Full(currentEnergyLevel) && currentSlots >= MarkCount()) DisableEnergyButton();
}

// Draws the present state without animation and builds the row of marks anew, so it can be called
// again after the rank or the energy changes.
void StatsPanelBehaviour::SetEnergyLevels() {
    SetFillX(FillWidth() * currentEnergyLevel);
    if (RectTransform* fill = energyFillRect.Get()) {
        const Vector2 p = fill->anchoredPosition();
        // Heal takes the y of its target from here, so the fill moves sideways only.
        targetPos = {p.x, p.y, 0.0f};
    }
    ShowPercentage();

    for (const Ref<GameObject>& mark : slots) {
        if (mark) engine().Destroy(*mark);
    }
    slots.clear();
    RectTransform* container = slotContainerRect.Get();
    // The bar itself stands for one slot, so a rank with 5 slots gets 4 marks. With one slot or
    // none, or without a container or template, the row stays empty and MarkCount is 0.
    const int n = energySlots - 1;
    if (!container || !energySlotTemplate || n <= 0) return;
    const float L = container->size().x;
    const float count = static_cast<float>(n);
    // The width left after n + 1 gaps, shared among n marks. For L = 400 and n = 4: 100 - 400 *
    // (0.0025 + 0.01) = 95, and 4 marks of 95 plus 5 gaps of 4 make 400. The first mark is then
    // centred at -200 + 4 + 47.5 = -148.5.
    const float m = L / count - L * (kGap / count + kGap);
    for (int i = 0; i < n; ++i) {
        GameObject& mark = engine().Instantiate(energySlotTemplate, container->transform());
        mark.SetName(mark.name() + std::to_string(i));
        if (RectTransform* rect = mark.GetComponent<RectTransform>()) {
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect->SetSize({m, rect->size().y});
            const float fi = static_cast<float>(i);
            // From the container's centre: the n marks and the n + 1 gaps fill its width exactly.
            rect->SetAnchoredPosition({-L / 2.0f + kGap * L * (fi + 1.0f) + m * fi + m / 2.0f, 0.0f});
        }
        ShowSlot(mark, i < currentSlots);
        slots.emplace_back(mark);
    }
}

// Level, label and fill position go to zero together. Heal measures its movement from both the
// level and the position, so a reset of only one would send the bar to the wrong place.
void StatsPanelBehaviour::ResetEnergyFill() {
    currentEnergyLevel = 0.0f;
    if (Text* label = energyLevelObject.Get()) label->text = "0 / 100";
    SetFillX(0.0f);
}

// currentSlots is both the number of full marks and the index of the next empty one, so the mark
// is filled before the count goes up. With no empty mark left nothing changes.
void StatsPanelBehaviour::EnableEnergySlot() {
    if (currentSlots < 0 || currentSlots >= MarkCount()) return;
    if (GameObject* mark = slots[static_cast<std::size_t>(currentSlots)].Get()) ShowSlot(*mark, true);
    ++currentSlots;
}

void StatsPanelBehaviour::ShowSlot(GameObject& mark, bool filled) const {
    auto* image = mark.GetComponent<Image>();
    if (!image) return;
    image->color = filled ? enabledSlotColor : disabledSlotColor;
    const Sprite& look = filled ? filledSlotSprite : emptySlotSprite;
    if (!look.path.empty()) image->sprite = look;
}

// The potion's count is saved as it is used, so its healing is saved with it before the bar
// starts to move: leaving the game during the animation loses neither. The bar only shows it.
void StatsPanelBehaviour::RecoverHealth(float healingValue) {
    // Computed before Heal runs, because Heal may already move on to the next slot and empty the
    // bar, and the result has to start from the untouched state.
    healedEnergy_ = EnergyAfter(healingValue);
    StoreEnergy(healedEnergy_);
    Heal(healingValue);
}

// With the bar at 0.8, a healing of 0.5 gives 1.3: the bar is aimed at 1.0 and 0.3 is kept for the
// next slot, which Update starts once the bar arrives. A bar already full moves to a fresh slot
// first, so the potion does not begin with a movement of zero length.
void StatsPanelBehaviour::Heal(float healingValue) {
    if (Full(currentEnergyLevel) && currentSlots < energySlots - 1 && currentSlots < MarkCount()) {
        EnableEnergySlot();
        ResetEnergyFill();
    }
    float a = currentEnergyLevel + healingValue;
    remainingHealingValue = 0.0f;
    if (a > 1.0f) {
        remainingHealingValue = currentSlots < energySlots ? a - 1.0f : 0.0f;
        a = 1.0f;
    }
    targetLevel_ = a;
    // The distance is counted from where the fill stands: with a width of 200, going from 0.8 to
    // 1.0 moves it 40 units to the right.
    targetPos = {FillX() + FillWidth() * (a - currentEnergyLevel), targetPos.y, 0.0f};
    SetInputBlocked(true);
    canUpdateEnergyFill = true;
}

void StatsPanelBehaviour::Update() {
    if (!canUpdateEnergyFill) return;
    RectTransform* fill = energyFillRect.Get();
    const float width = FillWidth();
    // Without a fill or with zero width there is nothing to move, so the healing falls through to
    // its end in this frame and the input is not left blocked.
    if (fill && width > 0.0f) {
        const Vector2 p = fill->anchoredPosition();
        const Vector2 next = Mathf::MoveTowards(p, targetPos.xy(), energySpeed * time().deltaTime());
        fill->SetAnchoredPosition(next);
        currentEnergyLevel = next.x / width;
        ShowPercentage();
        // The exact comparison relies on MoveTowards landing on the target itself in its last
        // step.
        if (next != targetPos.xy()) return;
    }
    canUpdateEnergyFill = false;
    // Exactly the level aimed at, not what the division of positions gives back.
    currentEnergyLevel = targetLevel_;
    ShowPercentage();
    // The spill runs in this order: mark the full slot, empty the bar, then aim at the rest. The
    // input stays blocked throughout, as this path returns before unblocking it.
    if (remainingHealingValue > kLeftoverFloor && currentSlots < MarkCount()) {
        EnableEnergySlot();
        ResetEnergyFill();
        Heal(remainingHealingValue);
        return;
    }
    // Nothing is left to fill, so the potion list closes and the button gives way to the sign, as
    // SetProperties does for energy that is full from the start.
    if (Full(currentEnergyLevel) && currentSlots == MarkCount()) {
        DisableInventoryPanel();
        DisableEnergyButton();
    }
    SetInputBlocked(false);
    // Stores the same value as RecoverHealth did at the start, not one read back from the bar.
    StoreEnergy(healedEnergy_);
}

// Leaving the screen while the bar moves must not leave the input switched off; the healing is
// stored already.
void StatsPanelBehaviour::OnDisable() {
    canUpdateEnergyFill = false;
    SetInputBlocked(false);
}

// The field has to accept input before it is activated, and the edit button stays off until
// editing ends. An earlier refusal message is cleared.
void StatsPanelBehaviour::EditName() {
    if (InputField* field = nameTextArea.Get()) field->SetInteractable(true);
    if (Button* edit = editNameButtonComponent.Get()) edit->SetInteractable(false);
    if (Text* warning = nameWarning.Get()) warning->text.clear();
    if (InputField* field = nameTextArea.Get()) field->ActivateInputField();
}

void StatsPanelBehaviour::ResetEditNameButton(const std::string& nickName) {
    InputField* field = nameTextArea.Get();
    if (field) field->SetInteractable(false);
    if (Button* edit = editNameButtonComponent.Get()) edit->SetInteractable(true);
    if (EventSystem* events = engine().FindObjectOfType<EventSystem>()) {
        // The selection is dropped only if it is still on the name field, so one that has moved
        // elsewhere is kept.
        if (field && events->selectedGameObject() == &field->gameObject())
            events->SetSelectedGameObject(nullptr);
    }
    // Spaces around a name are not part of it: "   a" is not a four-letter name.
    const std::string name = Trimmed(nickName);
    // A refused name puts back the last accepted one and is not passed on to the editor.
    if (Utf8::Length(name) < kMinNickNameLength) {
        if (field) field->SetText(avatarName);
        if (Text* warning = nameWarning.Get()) warning->text = "Usa 4 letras o más";
        return;
    }
    if (field && name != nickName) field->SetText(name);
    if (AvatarCanvasController* editor = avatarCanvasController.Get()) editor->UpdateNickname(name);
    // A later refusal shows the name now stored, not the one the screen opened with.
    avatarName = name;
}

void StatsPanelBehaviour::EnableInventoryPanel(const std::string& id) {
    if (GameObject* panel = scrollPanel.Get()) panel->SetActive(true);
    if (ScrollviewBehaviour* list = scrollviewBehaviour.Get()) list->InitScroll(id, 0, nullptr);
}

void StatsPanelBehaviour::DisableInventoryPanel() {
    if (GameObject* panel = scrollPanel.Get()) panel->SetActive(false);
}

void StatsPanelBehaviour::DisableEnergyButton() {
    if (GameObject* button = energyButton.Get()) button->SetActive(false);
    if (GameObject* sign = energyFullSign.Get()) sign->SetActive(true);
}

float StatsPanelBehaviour::FillWidth() const {
    const RectTransform* fill = energyFillRect.Get();
    return fill ? fill->size().x : 0.0f;
}

float StatsPanelBehaviour::FillX() const {
    const RectTransform* fill = energyFillRect.Get();
    return fill ? fill->anchoredPosition().x : 0.0f;
}

void StatsPanelBehaviour::SetFillX(float x) {
    if (RectTransform* fill = energyFillRect.Get())
        fill->SetAnchoredPosition({x, fill->anchoredPosition().y});
}

void StatsPanelBehaviour::ShowPercentage() {
    if (Text* label = energyLevelObject.Get())
        label->text = std::to_string(Percent(currentEnergyLevel)) + " / 100";
}

// Follows the spills in a loop instead of over frames. With 1 full slot, a bar of 0.8 and a
// healing of 0.5, the first pass fills the bar and leaves 0.3, the second starts at slot 2 with
// 0.3, and the result is 2.3. When no mark is left, the rest is dropped and the full bar counts as
// 1.
float StatsPanelBehaviour::EnergyAfter(float h) const {
    int s = currentSlots;
    float level = currentEnergyLevel;
    if (Full(level) && s < energySlots - 1 && s < MarkCount()) {
        ++s;
        level = 0.0f;
    }
    for (;;) {
        float a = level + h;
        float rest = 0.0f;
        if (a > 1.0f) {
            rest = s < energySlots ? a - 1.0f : 0.0f;
            a = 1.0f;
        }
        // The same test as in Update. If the two differed, the stored energy would no longer match
        // what the bar shows at the end.
        if (rest > kLeftoverFloor && s < MarkCount()) {
            ++s;
            level = 0.0f;
            h = rest;
            continue;
        }
        return a + static_cast<float>(s);
    }
}

void StatsPanelBehaviour::StoreEnergy(float energy) {
    if (AvatarCanvasController* editor = avatarCanvasController.Get()) editor->UpdateEnergyLevel(energy);
}

void StatsPanelBehaviour::SetInputBlocked(bool blocked) {
    // Acts on changes only: a spill calls Heal while the input is already blocked, and OnDisable
    // can run when nothing was blocked, without switching the event object on.
    if (blocked == inputBlocked_) return;
    inputBlocked_ = blocked;
    if (GameObject* events = eventSys.Get()) events->SetActive(!blocked);
}

std::string StatsPanelBehaviour::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("rank");
    w.String(rank);
    w.Key("avatarName");
    w.String(avatarName);
    w.Key("energySlots");
    w.Int(energySlots);
    w.Key("currentSlots");
    w.Int(currentSlots);
    w.Key("currentEnergyLevel");
    w.Double(currentEnergyLevel);
    w.Key("marks");
    w.Int(MarkCount());
    w.Key("canUpdateEnergyFill");
    w.Bool(canUpdateEnergyFill);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
