#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/automation/AutomationHooks.h"

namespace paso {

class Engine;

// The automation port: line-delimited JSON commands from a loopback TCP client or from stdin,
// one reply line per command. Commands that take frames (advance, wait, load) reply once done;
// the rest reply at once. See docs/automation.md for the protocol.
class AutomationServer final : public EngineSystem {
public:
    enum class Transport { Stdio, Tcp };

    // port 0 picks a free port; the chosen one is printed as "automation listening on 127.0.0.1:PORT".
    static std::unique_ptr<AutomationServer> Open(Engine& engine, Transport transport, int port,
                                                  AutomationHooks hooks);
    ~AutomationServer() override;

    int port() const;
    // Reads and answers commands for up to `timeout`; returns once a command needs frames.
    void Poll(std::chrono::milliseconds timeout);
    // True while a command waits for frames to pass: the headless loop then keeps stepping.
    bool WantsFrames() const;
    bool quitAsked() const;

    void EndOfFrame(Engine& engine) override;

private:
    struct Impl;
    explicit AutomationServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace paso
