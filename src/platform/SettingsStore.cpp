/*
 * Keeps one process-wide map of typed settings behind a mutex and mirrors it to a JSON file. The
 * public calls other than Reset go through WithStore, which takes the lock, loads the file if that
 * has not happened yet, and runs a lambda on the store. Reads check the stored type, edits raise
 * the changed flag, and WriteFile turns the map back into JSON and lowers the flag. Loading and
 * saving happen under the lock, so other callers wait for the file access.
 */
#include "platform/SettingsStore.h"

#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/Files.h"
#include "platform/JsonParser.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"

namespace paso {
namespace {

constexpr const char* kFileName = "settings.json";

// Floats are written with a fraction or exponent (4.0, 1e-07) and ints without, so the file keeps
// each value's type without a separate tag.
using Value = std::variant<int, float, std::string>;

// The mutex guards the other fields. It is not recursive, so a lambda run under it must not call
// SettingsStore again, or the thread would lock itself out.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    // Set by a change of the values, cleared by a load or a successful save.
    bool changed = false;
    // The transparent comparator std::less<> lets find() take a string_view without building a
    // std::string for each lookup.
    std::map<std::string, Value, std::less<>> values;
};

// A function-local static is built on the first call, and the language makes that construction
// thread-safe, so the mutex exists before anyone can lock it.
Store& TheStore() {
    static Store store;
    return store;
}

// Never fails as a whole: an unreadable or malformed file gives an empty map, and a bad entry is
// skipped while the rest still load. Skipped entries are not in the map, so the next save writes
// the file without them.
std::map<std::string, Value, std::less<>> LoadFile(const std::filesystem::path& file) {
    std::map<std::string, Value, std::less<>> values;
    std::optional<std::string> text = Files::ReadAll(file);
    if (!text) return values;
    nlohmann::json root;
    std::string error;
    if (!JsonParser::Parse(*text, root, error) || !root.is_object()) {
        Log::Error("settings file " + file.string() + " is not a JSON object, starting empty: " + error);
        return values;
    }
    for (const auto& [key, item] : root.items()) {
        if (item.is_number_float()) {
            values[key] = static_cast<float>(item.get<double>());
        } else if (item.is_number_integer()) {
            // Non-negative numbers parse as unsigned; values past int64 would wrap in get<int64_t>.
            const bool fits = item.is_number_unsigned()
                                  ? item.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                  : item.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        item.get<std::int64_t>() <= std::numeric_limits<int>::max();
            // For example, 3000000000 parses as unsigned and exceeds 2147483647, so the entry is
            // dropped and its key later reads as the caller's default.
            if (!fits) {
                Log::Error("settings file " + file.string() + ": value of \"" + key + "\" is out of range");
                continue;
            }
            values[key] = item.get<int>();
        } else if (item.is_string()) {
            values[key] = item.get<std::string>();
        } else {
            Log::Error("settings file " + file.string() + ": value of \"" + key + "\" is not a setting");
        }
    }
    return values;
}

// Runs `action` on the loaded store under its lock.
template <class Action>
auto WithStore(Action&& action) {
    Store& store = TheStore();
    // Locked before `loaded` is tested, so two threads making the first call cannot both load the
    // file.
    std::lock_guard lock(store.mutex);
    if (!store.loaded) {
        store.values = LoadFile(Files::DataFolder() / kFileName);
        // Set even when the file was missing or unusable, so later calls do not read the disk
        // again until Reset.
        store.loaded = true;
        store.changed = false;
    }
    // The `auto` return type yields a value, not a reference, so the result is copied out before
    // the lock is released.
    return action(store);
}

template <class Action>
auto WithValues(Action&& action) {
    return WithStore([&](Store& store) { return action(store.values); });
}

// Types are matched exactly, with no conversion: if the file holds 4, an int, GetFloat with
// default 0.5 answers 0.5, not 4.0.
template <class T>
T Get(std::string_view key, T defaultValue) {
    return WithValues([&](auto& values) {
        auto it = values.find(key);
        if (it == values.end()) return defaultValue;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    });
}

// Variants compare by type first and then by value, so replacing int 1 with float 1.0 counts as a
// change and also changes the key's type.
void Set(std::string_view key, Value value) {
    WithStore([&](Store& store) {
        auto it = store.values.find(key);
        // A slider that reports the same value again is no change to write.
        if (it != store.values.end() && it->second == value) return;
        store.values.insert_or_assign(std::string(key), std::move(value));
        store.changed = true;
    });
}

// Needs the store's lock held by the caller. `changed` is cleared only after the write succeeds,
// so a failed save stays pending.
bool WriteFile(Store& store) {
    JsonWriter writer;
    writer.BeginObject();
    for (const auto& [key, value] : store.values) {
        writer.Key(key);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // `if constexpr` compiles just the matching call for each alternative. A type
                // added to Value needs its own branch here, or it falls through to String.
                if constexpr (std::is_same_v<T, int>) {
                    writer.Int(v);
                } else if constexpr (std::is_same_v<T, float>) {
                    writer.Float(v);
                } else {
                    writer.String(v);
                }
            },
            value);
    }
    writer.EndObject();
    if (!Files::WriteAtomic(Files::DataFolder() / kFileName, writer.Text())) return false;
    store.changed = false;
    return true;
}

}  // namespace

int SettingsStore::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// True whatever type is stored, so GetInt can still answer its default for a key that exists.
bool SettingsStore::HasKey(std::string_view key) {
    return WithValues([&](auto& values) { return values.find(key) != values.end(); });
}

void SettingsStore::DeleteKey(std::string_view key) {
    WithStore([&](Store& store) {
        if (auto it = store.values.find(key); it != store.values.end()) {
            store.values.erase(it);
            store.changed = true;
        }
    });
}

void SettingsStore::DeleteAll() {
    WithStore([](Store& store) {
        if (store.values.empty()) return;
        store.values.clear();
        store.changed = true;
    });
}

// Writes even when nothing changed. As a first call it loads the file beforehand, so the existing
// settings are written back rather than lost.
bool SettingsStore::Save() {
    return WithStore([](Store& store) { return WriteFile(store); });
}

bool SettingsStore::HasUnsavedChanges() {
    return WithStore([](Store& store) { return store.changed; });
}

// The test and the write share one lock, so no other thread's change can slip in between.
bool SettingsStore::SaveIfChanged() {
    return WithStore([](Store& store) { return !store.changed || WriteFile(store); });
}

// Takes the lock directly, since WithStore would load the file only for it to be thrown away.
void SettingsStore::Reset() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.values.clear();
    store.loaded = false;
    store.changed = false;
}

}  // namespace paso
