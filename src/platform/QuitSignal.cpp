#include "platform/QuitSignal.h"

#include <csignal>

namespace paso {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int) { received = 1; }

}  // namespace

void QuitSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait on the automation port returns at once and the loop sees the request.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignal::Received() { return received != 0; }

}  // namespace paso
