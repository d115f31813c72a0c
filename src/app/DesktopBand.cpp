/*
 * Hands the engine a desktop bridge holding the simulator before a file is watched, so both stay
 * installed even when the result is false.
 */
#include "app/DesktopBand.h"

#include <memory>

#include "band/BandSimulator.h"
#include "platform/Engine.h"
#include "platform/android/DesktopAndroidBridge.h"

namespace paso::game {

bool InstallDesktopBand(paso::Engine& engine, const std::string& configFile) {
    auto& bridge = engine.AddSystem(std::make_unique<paso::DesktopAndroidBridge>());
    auto& simulator = bridge.Install(std::make_unique<BandSimulator>());
    return configFile.empty() || simulator.WatchFile(configFile);
}

}  // namespace paso::game
