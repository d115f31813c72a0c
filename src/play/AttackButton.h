#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Animator;
class Button;
class Image;
}  // namespace paso

namespace paso::game {

class Player;

// The on-screen special-attack button: its radial fill follows the avatar's attack energy, it
// announces the full charge, and a press fires the special attack and empties it.
class AttackButton : public Component {
public:
    static constexpr const char* kChargedUp = "ChargedUp";
    static constexpr const char* kChargedDown = "ChargedDown";

    Ref<Image> fillImage;
    float easing = 4.0f;
    Ref<Button> specialButton;
    bool isCharged = false;
    Ref<Player> player;
    float energyBarFill = 0.0f;
    float energyBarSmooth = 0.0f;

    // Bound to the button's press.
    void ChargeDown();

    std::string Inspect() const override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace paso::game
