#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {

class Button;

// A panel or pop-up as the keyboard sees it. The front panel (the last one drawn among those shown)
// takes the keys: Tab and Shift+Tab move the focus through its controls in reading order, Return
// presses its main button and Escape its cancel button, which closes a pop-up or goes back. Controls
// behind the front panel get no keys. A screen without panels is one scope for the keyboard. The
// arrows, a controller's d-pad and its stick move the focus to the nearest control that way.
class Panel : public Component {
public:
    Ref<Button> mainButton;
    Ref<Button> cancelButton;
    // Off where the arrows and the d-pad belong to the game (a level under its bar): a pad's A that
    // jumps must not also press a corner button the d-pad wandered onto.
    bool directionalFocus = true;
    // Off where a controller's B belongs to the game (one-button play, where every face button jumps);
    // Escape and Start still press the cancel button.
    bool controllerBackCancels = true;

    std::string Inspect() const override;

    // Counts panels shown and hidden: while it stays, no panel has come over the keyboard's focus.
    static std::uint64_t ShownVersion() { return shownVersion_.load(std::memory_order_relaxed); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    inline static std::atomic<std::uint64_t> shownVersion_{0};
};

}  // namespace paso
