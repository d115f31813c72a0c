#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace paso::game {

class PlayerDataController;

// A hidden control for testers: the fifth time the pointer enters its element the avatar's energy
// is filled (to 10, which the profile caps to the rank's slots) and saved.
class AddEnergyDebugger : public paso::Component, public paso::PointerEnterHandler {
public:
    static constexpr std::int32_t kEntriesBeforeRefill = 4;
    static constexpr float kRefill = 10.0f;

    void OnPointerEnter(const paso::PointerEventData& event) override;

    std::string Inspect() const override;

    std::int32_t counter = 0;
    paso::Ref<PlayerDataController> playerDataController;

protected:
    void Awake() override;
};

}  // namespace paso::game
