#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

class Zorariz;

// Sits on Zorariz's animated object and hands its animation events to the controller: the short
// throw ("SpawnEnemy"), the long throw ("SodaRain"), the strike ("Attack") and its end
// ("ReturnToFire").
class ZorarizAnimFunctions : public Component {
public:
    Ref<Zorariz> zorariz;

    void SodaRain();
    void SpawnEnemy();
    void Attack();
    void ReturnToFire();

protected:
    void Start() override;
};

}  // namespace paso::game
