#pragma once

#include <string>
#include <string_view>

namespace paso {

// The platform's key-value settings store: int, float and string values under string keys, kept
// in memory and written to "settings.json" in the data folder by Save(). It is loaded on first use
// from the data folder current at that moment. Asking for a key that holds another type than the
// one asked for answers the default. Safe to call from any thread.
//
// A running game saves changes without being asked: SettingsStoreSaver writes them shortly after
// they are made and whenever the application is paused or quits.
class SettingsStore {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every value atomically; false (and an error in the log) when the file cannot be written.
    static bool Save();
    // Whether a value was set to something new or deleted since the last load or successful save.
    static bool HasUnsavedChanges();
    // Save() when there are unsaved changes; true when there were none.
    static bool SaveIfChanged();
    // Forgets the values in memory without saving, so the next call loads the file again (tests).
    static void Reset();
};

}  // namespace paso
