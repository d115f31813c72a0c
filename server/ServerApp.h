#pragma once

namespace paso::server {

struct ServerSettings;

// Wires storage, services, handlers and the HTTP server together and serves until stopped.
class ServerApp {
public:
    // The process exit code: 0 after a graceful stop, 1 when the service could not start.
    static int run(const ServerSettings& requested);
};

}  // namespace paso::server
