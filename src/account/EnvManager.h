#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "profile/BackendAddress.h"

namespace paso::game {

// The backend's base address and API version for every component that talks to the backend, and
// the tester account's values for the login screen. The tester values come from the environment
// file packaged as "assets/env", copied on the first start to "env" in the private data folder and
// read from there afterwards. The base address is a build setting, never taken from the file.
class EnvManager : public BackendAddress {
public:
    // The record the environment file holds, members in this order.
    struct Env {
        std::string TEST_USER;
        std::string TEST_KEY;
        std::string TEST_PASSWORD;
        std::string API;
        std::string API_VERSION;
    };

    static constexpr std::string_view kApiVersion = "v1/";
    // The name the file's format gives the nested record.
    static constexpr std::string_view kEnvClassName = "EnvManager+Env";
    // The build's base address, unless overridden.
    static std::string_view BaseAddress();
    // Points the game at another backend (tools, tests); an empty address restores the build's.
    static void OverrideBaseAddress(std::string address);

    // Decodes an environment file; none (and `error` says why) for anything but an `Env` root.
    static std::optional<Env> Decode(std::string_view bytes, std::string& error);

    // The tester values are none until the file has been read; the address and version are set when
    // the component is created.
    const std::optional<std::string>& TEST_USER() const { return testUser_; }
    const std::optional<std::string>& TEST_PASSWORD() const { return testPassword_; }
    const std::optional<std::string>& TEST_KEY() const { return testKey_; }
    const std::optional<std::string>& API() const { return api_; }
    const std::optional<std::string>& API_VERSION() const { return apiVersion_; }

    // API + API_VERSION + path.
    std::string Address(std::string_view path) const override;

    // Copies the packaged asset into the data folder, then reads the copy.
    paso::Routine ReadEnv();
    // Reads the copy in the data folder, when there is one; false when there is none or it cannot be
    // decoded.
    bool ReadFile();

    std::string envPath;
    std::string filepath;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetBackendAddress();

    bool copyPending_ = false;
    std::optional<std::string> testUser_;
    std::optional<std::string> testPassword_;
    std::optional<std::string> testKey_;
    std::optional<std::string> api_;
    std::optional<std::string> apiVersion_;
};

}  // namespace paso::game
