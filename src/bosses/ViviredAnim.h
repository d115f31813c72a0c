#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class Vivired;

// Sits on Vivired's animated object and hands its animation events to the controller: the throws
// ("SpawnGoodBomb", "SpawnBadBomb") and the swipe of the low wind pose ("Attack").
class ViviredAnim : public Component {
public:
    Ref<Vivired> vivired;

    void SpawnGoodBomb();
    void SpawnBadBomb();

protected:
    void Start() override;
};

}  // namespace paso::game
