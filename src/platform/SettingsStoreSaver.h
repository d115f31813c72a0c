#pragma once

#include "platform/EngineSystem.h"

namespace paso {

// Saves the settings store while the game runs, so a change survives the system ending the app: at
// the end of the frame that made it, then at most once per kInterval of unscaled time while values
// keep changing (a dragged slider writes a few files, not one per frame), and at once when the
// application is paused or quits.
class SettingsStoreSaver : public EngineSystem {
public:
    static constexpr double kInterval = 1.0;

    void EndOfFrame(Engine& engine) override;
    void ApplicationPause(Engine& engine, bool paused) override;
    void ApplicationQuit(Engine& engine) override;

private:
    void Save(Engine& engine);

    bool saved_ = false;
    double savedAt_ = 0.0;
};

}  // namespace paso
