/*
 * Lights the dots one at a time from a routine begun in Start; the active flag is tested between
 * passes, so clearing it mid-row still lets the row finish.
 */
#include "band/ConnectingAnimationHandler.h"

#include "platform/Wait.h"

namespace paso::game {

void ConnectingAnimationHandler::Start() {
    if (isActive) StartRoutine(Animate());
}

paso::Routine ConnectingAnimationHandler::Animate() {
    do {
        for (const auto& dot : dots) {
            if (dot) dot->SetActive(true);
            co_await paso::WaitSeconds{0.1f};
            if (dot) dot->SetActive(false);
        }
    } while (isActive && !dots.empty());
}

}  // namespace paso::game
