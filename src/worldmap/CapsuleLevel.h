#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Vector2.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"
#include "shell/MainCanvasController.h"
#include "worldmap/CapsuleType.h"
#include "worldmap/MapButton.h"

namespace paso::game {

// One level capsule on the world map: its look follows its state (current, completed, locked with a
// random tilt and size, or the boss's face), only the current one can be walked to, and it fills
// the speech bubble's texts. Every tap remembers the avatar's place in the profile. Each state also
// shows its own mark, so that no state is told by colour alone: a padlock on a locked capsule and on
// the boss's while it is ahead, a tick on a completed one, a bouncing arrow over the current one.
class CapsuleLevel : public Component, public PointerClickHandler {
public:
    // Scale of the boss capsule while it is ahead: a little larger than the rest.
    static constexpr float kBossScale = 1.15f;

    std::string bossName;
    Sprite currentSprite, completedSprite, lockedSprite, bossSprite;
    Ref<Text> levelText;
    Ref<GameObject> lockIcon, checkIcon, currentMark;
    int energyNeed = 0;
    int capsuleId = 0;
    CapsuleType capsuleType = CapsuleType::Locked;
    Ref<PlayerDataController> playerData;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<PolygonCollider2D> polygonCollider;
    Ref<MapButton> mapButton;
    Ref<MainCanvasController> maincanvas;
    int levelNumber = 0;
    // Bounds of a locked capsule's random tilt (degrees) and size.
    Vector2 rangeRotation{-20.0f, 20.0f};
    Vector2 rangeScale{1.0f, 1.15f};
    float randomRotation = 0.0f;
    float randomScale = 1.0f;

    void SetCapsuleType(CapsuleType type);
    // Shows the number and takes the global index that goes with it (number - 1).
    void SetLevelNum(int number);
    int GetCapsuleId() const { return capsuleId; }
    void OnPointerClick(const PointerEventData& event) override;

    std::string Inspect() const override;

protected:
    void Start() override;
    // Its number lives on the labels' canvas: it goes with the capsule (a finished map scrolled away).
    void OnDestroy() override;

private:
    void ApplyType();
    bool EnoughEnergy() const;
    // The tap area follows the picture just set: the old one goes, a new one comes a frame later.
    Routine RefreshTapArea();

    bool started_ = false;
};

}  // namespace paso::game
