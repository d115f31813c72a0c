#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/automation/AutomationHooks.h"

namespace paso {

class Engine;

// The automation port: line-delimited JSON commands from a loopback TCP client or from stdin,
// one reply line per command. Commands that take frames (advance, wait, load) reply once done;
// the rest reply at once. See docs/automation.md for the protocol.
//
// Loopback is shared by every user of the machine, so a TCP client must first send "hello" with the
// run's secret (printed with the port); anything else ends its connection. Screenshots are written
// only below one folder, by relative names without "..".
//
// Left out of Android builds: a phone has no use for a port that drives the game.
class AutomationServer final : public EngineSystem {
public:
    enum class Transport { Stdio, Tcp };

    // port 0 picks a free port; the chosen one is printed with the secret as
    // "automation listening on 127.0.0.1:PORT secret HEX".
    static std::unique_ptr<AutomationServer> Open(Engine& engine, Transport transport, int port,
                                                  AutomationHooks hooks,
                                                  std::filesystem::path screenshotFolder);
    ~AutomationServer() override;

    int port() const;
    // The secret a TCP client sends first; empty on stdio.
    const std::string& secret() const;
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
