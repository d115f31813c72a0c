/*
 * Waits two seconds in a coroutine started by Start, then sets the ready flag, message and log
 * line.
 */
#include "scenes/DemoCounter.h"

#include "platform/Log.h"
#include "platform/Wait.h"

namespace paso::game {

void DemoCounter::Start() { StartRoutine(BecomeReady(2.0f)); }

paso::Routine DemoCounter::BecomeReady(float seconds) {
    co_await paso::WaitSeconds{seconds};
    ready = true;
    message = "¡Listo!";
    paso::Log::Info("DEMO READY");
}

}  // namespace paso::game
