#pragma once

#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace paso {

// A control that runs its click actions, in the order they were added, when clicked while
// interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
    // A click from code or tools; ignored like a pointer click when not interactable.
    void Press();

    std::string Inspect() const override;
};

}  // namespace paso
