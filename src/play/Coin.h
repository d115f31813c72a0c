#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Animator;
class Camera;
}  // namespace paso

namespace paso::game {

// A coin of the level: the avatar takes it by touching it. The coin goes into the profile at once
// and is written to the file by the next save (win, game over, pause).
class Coin : public Component {
public:
    static constexpr float kVolume = 0.17f;
    static constexpr float kPitch = 0.5f;

    std::string coinSound;
    Ref<Animator> anim;

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The camera whose view decides whether the coin spins; none: it always does.
    Ref<Camera> view_;
};

}  // namespace paso::game
