#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace paso {
class AutomationServer;
class Engine;
class Renderer;
}  // namespace paso

namespace paso::game {

// The game executable: sets up the folders, the engine and its systems, then runs the frame loop.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Returns the process exit code.
    int Run();

private:
    bool SetUp();
    void Loop();
    void RememberWindowSize();

    AppOptions options_;
    std::unique_ptr<paso::Engine> engine_;
    paso::AutomationServer* automation_ = nullptr;
    paso::Renderer* renderer_ = nullptr;
};

}  // namespace paso::game
