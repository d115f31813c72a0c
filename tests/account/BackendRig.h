#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "../platform/TempFolder.h"
#include "BackendProcess.h"
#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/http/HttpClient.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

namespace paso::test {

using namespace paso::game;

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Sends one request from a routine and keeps the reply.
class Requester : public Component {
public:
    std::optional<HttpReply> reply;
    Routine Fetch(HttpRequest request) { reply = co_await HttpClient::Send(engine(), std::move(request)); }
};

// An engine with the web client and the scene's account components, in a data folder of its own,
// talking to the base address given (the real backend, or a server of the test's own).
class BackendRig {
public:
    explicit BackendRig(const std::filesystem::path& dataFolder) {
        std::filesystem::create_directories(dataFolder);
        Files::SetDataFolder(dataFolder);
        // The environment copy is already there: the values are set as soon as EnvManager exists.
        std::filesystem::copy_file(std::filesystem::path(PASO_ACCOUNT_FIXTURES) / "dotnet-env.bin",
                                   dataFolder / "env", std::filesystem::copy_options::overwrite_existing);
        HttpSettings settings;
        settings.connectTimeoutSeconds = 2;
        settings.totalTimeoutSeconds = 5;
        http = &engine.AddSystem(std::make_unique<HttpClient>(settings));
        ranks = &engine.CreateObject("PlayerRanks").AddComponent<PlayerRanks>();
        profile = &engine.CreateObject("PlayerDataController").AddComponent<PlayerDataController>();
        env = &engine.CreateObject("EnvManager").AddComponent<EnvManager>();
        session = &engine.CreateObject("AccountSessionHandler").AddComponent<AccountSessionHandler>();
        requester = &engine.CreateObject("requester").AddComponent<Requester>();
        engine.Step();
    }
    ~BackendRig() { Files::SetDataFolder({}); }

    template <class F>
    bool StepUntil(F done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // One request outside the components under test (setting the backend up, checking it).
    HttpReply Send(HttpMethod method, const std::string& path, std::string body = "", std::string auth = "") {
        HttpRequest request{method, env->Address(path), {}, std::move(body), ""};
        if (!request.body.empty()) request.contentType = "application/json";
        if (!auth.empty()) request.Header("auth", auth);
        requester->reply.reset();
        requester->StartRoutine(requester->Fetch(std::move(request)));
        if (!StepUntil([&] { return requester->reply.has_value(); }))
            return HttpReply{0, {}, "", true, false, "no reply"};
        return *requester->reply;
    }

    // Signs up and logs in; the login's session values are stored as the login panel stores them.
    bool SignUpAndLogIn(const std::string& email) {
        const std::string credentials = "\"email\":\"" + email + "\",\"password\":\"long-enough-1\"";
        HttpReply signup = Send(HttpMethod::Post, "users/signup", "{\"name\":\"Ana\"," + credentials + "}");
        if (!signup.Succeeded()) {
            ADD_FAILURE() << "sign-up: " << signup.error << " " << signup.body;
            return false;
        }
        HttpReply login = Send(HttpMethod::Post, "users/login", "{" + credentials + "}");
        if (!login.Succeeded()) ADD_FAILURE() << "login: " << login.error << " " << login.body;
        return login.Succeeded() && session->SetNewData(login.headers);
    }

    std::string Auth() { return session->GetToken()["auth"]; }
    std::string TokenFile() const { return ReadText(Files::DataFolder() / AccountSessionHandler::kFileName); }
    // Through Files, which waits for the saves the file writer still has queued.
    std::string ProfileFile() const {
        return Files::ReadAll(Files::DataFolder() / PlayerDataController::kFileName).value_or("");
    }

    Engine engine;
    HttpClient* http = nullptr;
    PlayerRanks* ranks = nullptr;
    PlayerDataController* profile = nullptr;
    EnvManager* env = nullptr;
    AccountSessionHandler* session = nullptr;
    Requester* requester = nullptr;
};

// A fresh backend and data folder for each test; skipped when the backend is not part of the build.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef PASO_SERVER_BINARY
        GTEST_SKIP() << "the backend is not part of this build";
#else
        backend = std::make_unique<BackendProcess>(PASO_SERVER_BINARY, folder.Path());
        ASSERT_TRUE(backend->Started())
            << "the backend did not start; see " << (folder.Path() / "backend.log");
        EnvManager::OverrideBaseAddress(backend->BaseUrl());
#endif
    }
    void TearDown() override {
        EnvManager::OverrideBaseAddress("");
        if (HasFailure() && backend) std::cerr << "backend log:\n" << ReadText(folder.Path() / "backend.log");
    }

    std::unique_ptr<BackendRig> MakeRig() { return std::make_unique<BackendRig>(folder.Path() / "data"); }

    TempFolder folder;
    std::unique_ptr<BackendProcess> backend;
};

}  // namespace paso::test
