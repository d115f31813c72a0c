#pragma once

#include "platform/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace paso::game {

// The touch area of a pop-up button: the scene wires its six event lists (the pop-up's yes and no
// swap their pictures on press and release). It passes the pointer's events on and decides nothing.
class TouchButtonHandler : public Component,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public PointerEnterHandler,
                           public PointerExitHandler {
public:
    bool isButton = true;
    int layerID = 0;
    UiEvent<> onEnable;
    UiEvent<> onDisable;
    UiEvent<> onPress;
    UiEvent<> onRelease;
    UiEvent<> onHover;
    // Every frame while the finger stays down on the area.
    UiEvent<> onHold;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

    std::string Inspect() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool held_ = false;
};

}  // namespace paso::game
