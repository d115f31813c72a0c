#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Vector3.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "profile/PlayerRanks.h"

namespace paso::game {

class AvatarCanvasController;
class ScrollviewBehaviour;

// The avatar editor's energy panel: the nickname (editable), the rank and the energy as a bar for
// the slot being filled with its percentage and a row of marks, one per further slot of the rank.
// Its energy button opens the owned potions; a used potion fills the bar in an animation that
// spills into the next slot when it heals more than the bar can take, with every input blocked
// until the bar stops.
class StatsPanelBehaviour : public Component {
public:
    // A nickname needs at least this many characters (code points: "Iñés" has four).
    static constexpr std::size_t kMinNickNameLength = 4;

    // How energy E splits into full slots and the bar: a full bar is preferred to a fresh slot, so
    // 3.0 is two slots and a full bar, 2.35 two slots and 0.35.
    struct Split {
        int slots = 0;
        float bar = 0.0f;
    };
    static Split SplitEnergy(float energy);

    void SetProperties(const std::string& name, int rankIndex, float currentEnergy);
    // `healingValue` in energy slots (0.5 is half a slot).
    void RecoverHealth(float healingValue);
    void EditName();
    void ResetEditNameButton(const std::string& nickName);
    void SetEnergyLevels();
    void ResetEnergyFill();
    void EnableEnergySlot();
    void EnableInventoryPanel(const std::string& id);
    void DisableInventoryPanel();
    void DisableEnergyButton();

    bool IsAnimating() const { return canUpdateEnergyFill; }

    std::string Inspect() const override;

    // Set when the scene is built.
    Ref<ScrollviewBehaviour> scrollviewBehaviour;
    Ref<AvatarCanvasController> avatarCanvasController;
    Ref<GameObject> editNameButton;
    Ref<GameObject> energyButton;
    Ref<InputField> nameTextArea;
    Ref<Text> rankObject;
    // The bar's fill slides right inside a clipping bar: x 0 (from the bar's left edge) shows
    // nothing, x = its width shows it whole.
    Ref<GameObject> energyFill;
    Ref<Text> energyLevelObject;
    Ref<Image> slotsContainer;
    Template energySlotTemplate;
    Ref<GameObject> scrollPanel;
    // The input event object: inactive while the bar moves.
    Ref<GameObject> eventSys;
    // Shows why a nickname was refused; optional.
    Ref<Text> nameWarning;
    // Shown where the energy button was once the energy is full; optional.
    Ref<GameObject> energyFullSign;
    Color enabledSlotColor = Color::White();
    Color disabledSlotColor = Color::FromBytes(4, 248, 248, 200);
    // A full slot's picture and the hollow one of a slot still empty, so that the two differ by
    // shape as well as by tint; an empty path keeps the template's picture.
    Sprite filledSlotSprite;
    Sprite emptySlotSprite;
    // Local units per second.
    float energySpeed = 150.0f;

    // Taken when created or set up.
    Ref<Button> editNameButtonComponent;
    Ref<Button> energyButtonComponent;
    Ref<RectTransform> energyFillRect;
    Ref<RectTransform> slotContainerRect;
    Ref<PlayerRanks> playerRanks;
    std::string rank;
    std::string avatarName;
    Vector3 targetPos;
    std::vector<Ref<GameObject>> slots;
    float energyLevel = 0.0f;
    float currentEnergyLevel = 0.0f;
    int energySlots = 0;
    int currentSlots = 0;
    float remainingHealingValue = 0.0f;
    bool canUpdateEnergyFill = false;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // A slot mark's tint and picture, full or empty.
    void ShowSlot(GameObject& mark, bool filled) const;
    float FillWidth() const;
    float FillX() const;
    void SetFillX(float x);
    void ShowPercentage();
    // One animation step of a healing: fills the next mark first when the bar is full, then
    // aims the bar at its new level and blocks the input until it gets there.
    void Heal(float healingValue);
    int MarkCount() const { return static_cast<int>(slots.size()); }
    // Where a healing of `h` ends once every spill has run: the energy to store.
    float EnergyAfter(float h) const;
    void StoreEnergy(float energy);
    void SetInputBlocked(bool blocked);

    // The fill level the moving bar stops at.
    float targetLevel_ = 0.0f;
    // The energy the running healing ends at, stored when it started.
    float healedEnergy_ = 0.0f;
    bool inputBlocked_ = false;
};

}  // namespace paso::game
