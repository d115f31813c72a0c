#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"

namespace paso {
class Animator;
}  // namespace paso

namespace paso::game {

class LevelSettings;

// The goal at the end of a level: touching it completes the level (saved at once), and after the
// chest has opened it pays its coins and shows the win window.
class Chest : public Component {
public:
    static constexpr int kReward = 100;
    // StopMoving's rate at the chest: a run speed of 52 falls to 0 in 0.7 s.
    static constexpr float kRunWindDown = 7.5f;

    Ref<PlayerDataController> playerDataController;
    Ref<LevelSettings> levelSettings;
    Ref<Animator> anim;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;

private:
    Routine Open();
};

}  // namespace paso::game
