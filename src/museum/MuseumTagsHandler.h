#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace paso {
class Animator;
}

namespace paso::game {

class MuseumCanvasController;

// One tab along the museum's edge. Tapping it opens its panel; taps are ignored while another tab is
// still opening.
class MuseumTagsHandler : public paso::Component, public paso::PointerClickHandler {
public:
    static constexpr const char* kMedals = "Medals";

    paso::Ref<MuseumCanvasController> canvas;
    std::string tagName;
    paso::Ref<paso::Animator> animator;
    std::string openAnimation = "MuseumTagOpenRewards";

    const std::string& Name() const { return tagName; }
    bool IsActive() const;
    void IsActive(bool value);
    void OnPress();

    void OnPointerClick(const paso::PointerEventData& event) override;
    std::string Inspect() const override;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace paso::game
