#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace paso::game {

// Moves a button's pictures down while it is pressed and back when the click lands, so the button
// looks pushed in.
class RepositionButtonObject : public paso::Component, public paso::PointerDownHandler {
public:
    void OnPointerDown(const paso::PointerEventData& event) override;
    void OnClick();

    std::vector<paso::Ref<paso::GameObject>> objectToReposition;
    float originalPosY = 0.0f;
    float toPosY = 0.0f;

private:
    void PlaceAt(float y);
};

}  // namespace paso::game
