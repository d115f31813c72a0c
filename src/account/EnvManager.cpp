#include "account/EnvManager.h"

#include "account/NrbfReader.h"
#include "platform/Files.h"
#include "platform/Log.h"

#ifndef PASO_API_BASE
#error "PASO_API_BASE (the backend's base address) comes from the build"
#endif

namespace paso::game {

namespace {

std::string& BaseAddressOverride() {
    static std::string address;
    return address;
}

}  // namespace

std::string_view EnvManager::BaseAddress() {
    const std::string& address = BaseAddressOverride();
    return address.empty() ? std::string_view(PASO_API_BASE) : std::string_view(address);
}

void EnvManager::OverrideBaseAddress(std::string address) { BaseAddressOverride() = std::move(address); }

std::optional<EnvManager::Env> EnvManager::Decode(std::string_view bytes, std::string& error) {
    NrbfReader::Result read = NrbfReader::Read(bytes);
    if (!read.root) {
        error = read.error;
        return std::nullopt;
    }
    if (read.root->name != kEnvClassName) {
        error = "the root object is a " + read.root->name + ", not an " + std::string(kEnvClassName);
        return std::nullopt;
    }
    Env env;
    struct Field {
        std::string_view name;
        std::string* into;
        bool required;
    } fields[] = {
        {"TEST_USER", &env.TEST_USER, true},         {"TEST_KEY", &env.TEST_KEY, true},
        {"TEST_PASSWORD", &env.TEST_PASSWORD, true}, {"API", &env.API, false},
        {"API_VERSION", &env.API_VERSION, false},
    };
    for (const Field& field : fields) {
        const NrbfReader::Member* member = read.root->Find(field.name);
        if (!member) {
            if (!field.required) continue;
            error = "the record has no member " + std::string(field.name);
            return std::nullopt;
        }
        *field.into = member->value.value_or("");
    }
    return env;
}

void EnvManager::Awake() {
    // The base address is a build setting: it never waits for the file, nor fails with it (without it
    // a returning player's account check fails and sends them to sign-up).
    SetBackendAddress();
    filepath = (Files::DataFolder() / "env").string();
    if (!Files::Exists(filepath)) {
        copyPending_ = true;
    } else if (!ReadFile()) {
        Log::Error("the environment copy " + filepath + " is replaced from the packaged one");
        copyPending_ = true;
    }
}

void EnvManager::OnEnable() {
    // Routines can start only once the component is active, which is just after Awake.
    if (copyPending_) {
        copyPending_ = false;
        StartRoutine(ReadEnv());
    }
}

std::string EnvManager::Address(std::string_view path) const {
    return api_.value_or("") + apiVersion_.value_or("") + std::string(path);
}

paso::Routine EnvManager::ReadEnv() {
    // On the desktop the packaged asset is a plain file, so the read completes at once.
    envPath = (Files::AssetsFolder() / "env").string();
    std::optional<std::string> bytes = Files::ReadAll(envPath);
    if (!bytes) {
        Log::Error("Can't read");
        co_return;
    }
    // The copy carries the tester account's password: readable by the user only. A failed write is
    // logged by Files; the next start tries the copy again.
    Files::WriteAtomic(filepath, *bytes, paso::FileMode::OwnerOnly);
    SetBackendAddress();
    ReadFile();
}

bool EnvManager::ReadFile() {
    std::optional<std::string> bytes = Files::ReadAll(filepath);
    if (!bytes) return false;
    std::string error;
    std::optional<Env> env = Decode(*bytes, error);
    if (!env) {
        Log::Error("Can't decode " + filepath + ": " + error);
        return false;
    }
    testUser_ = std::move(env->TEST_USER);
    testKey_ = std::move(env->TEST_KEY);
    testPassword_ = std::move(env->TEST_PASSWORD);
    SetBackendAddress();
    return true;
}

void EnvManager::SetBackendAddress() {
    api_ = std::string(BaseAddress());
    apiVersion_ = std::string(kApiVersion);
}

}  // namespace paso::game
