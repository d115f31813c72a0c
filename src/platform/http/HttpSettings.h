#pragma once

namespace paso {

// Time limits of every request, in seconds of real time. Without a total limit a reply that never
// comes would hold the screen waiting for it forever.
struct HttpSettings {
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
};

}  // namespace paso
