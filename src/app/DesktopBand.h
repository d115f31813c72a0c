#pragma once

#include <string>

namespace paso {
class Engine;
}  // namespace paso

namespace paso::game {

// Adds the Android bridge of the desktop with the band simulator in place of the band plug-in. With a
// file, the simulator reports what the file says and follows its changes while the game runs (tests
// and the automation port change what the band reports by rewriting it); without one it reports a
// band in range with a day of walking and last night's sleep. False when the file cannot be read.
bool InstallDesktopBand(paso::Engine& engine, const std::string& configFile);

}  // namespace paso::game
