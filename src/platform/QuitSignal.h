#pragma once

namespace paso {

// SIGTERM and SIGINT as a request to quit: the frame loop asks Received() and quits the way the
// application quits (the quit hooks save), instead of the process ending mid-frame or, headless,
// not at all.
class QuitSignal {
public:
    // Call before the window layer starts: it then leaves the two signals to this handler.
    static void Install();
    static bool Received();
};

}  // namespace paso
