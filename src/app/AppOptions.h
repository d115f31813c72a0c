#pragma once

#include <string>

namespace paso::game {

// How the game executable was asked to run (its command-line flags).
struct AppOptions {
    bool headless = false;
    std::string dataDir;     // empty: the platform's private data folder
    std::string assetsDir;   // empty: "assets" beside the executable
    std::string scene;       // empty: the first scene
    int frames = 0;          // 0: run until quit
    std::string automation;  // "", "stdio" or a TCP port on loopback ("0" picks one)
    std::string
        screenshotDir;       // where the automation port writes screenshots; empty: data folder/screenshots
    std::string bandConfig;  // empty: the simulated band's defaults
    std::string clockOffsetFile;  // empty: the phone's clock as it is
    std::string api;              // empty: the backend address the game was built with
    std::string coupons;          // empty: the coupon service address the game was built with
};

}  // namespace paso::game
