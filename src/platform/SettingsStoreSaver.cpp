#include "platform/SettingsStoreSaver.h"

#include "platform/Engine.h"
#include "platform/SettingsStore.h"

namespace paso {

void SettingsStoreSaver::EndOfFrame(Engine& engine) {
    if (saved_ && engine.time().unscaledTimeAsDouble() - savedAt_ < kInterval) return;
    Save(engine);
}

void SettingsStoreSaver::ApplicationPause(Engine& engine, bool paused) {
    // Going to the background is often the last moment the app gets: the system may end it there.
    if (paused) Save(engine);
}

void SettingsStoreSaver::ApplicationQuit(Engine& engine) { Save(engine); }

void SettingsStoreSaver::Save(Engine& engine) {
    if (!SettingsStore::HasUnsavedChanges()) return;
    // A failed write is logged by the store and stays pending: the next frame after the interval
    // tries again.
    SettingsStore::SaveIfChanged();
    saved_ = true;
    savedAt_ = engine.time().unscaledTimeAsDouble();
}

}  // namespace paso
