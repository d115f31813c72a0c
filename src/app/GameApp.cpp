#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "account/EnvManager.h"
#include "app/DesktopBand.h"
#include "items/ItemCatalogue.h"
#include "museum/RewardsDisplayHandler.h"
#include "platform/CalendarClock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/QuitSignal.h"
#include "platform/SettingsStore.h"
#include "platform/SettingsStoreSaver.h"
#if PASO_AUTOMATION_PORT
#include "platform/automation/AutomationServer.h"
#endif
#include "platform/http/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/ControllerButton.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FullscreenKey.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Key.h"
#include "platform/ui/Renderer.h"
#include "scenes/GameScenes.h"
#include "shell/PopUpSettings.h"

namespace paso::game {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// What the engine shows and keeps under the game's name.
constexpr const char* kWindowTitle = "Paso a Paso";
constexpr const char* kDataFolderName = "pasoapaso";
constexpr const char* kWindowIcon = "art/shell/app_icon.svg";
constexpr const char* kLoadingArt = "art/shell/loading.svg";
constexpr const char* kLoadingText = "Cargando…";
// The window opens at the size it had when the game last closed.
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";
constexpr int kSmallestWindow = 320;

#if PASO_AUTOMATION_PORT
paso::AutomationHooks InputHooks(paso::Engine& engine, paso::Input& input, paso::Renderer& renderer) {
    paso::AutomationHooks hooks;
    hooks.pointer = [&input, &renderer](paso::GameObject& target,
                                        paso::AutomationHooks::PointerAction action) {
        const auto box = renderer.ScreenRectOf(target);
        if (!box) return std::string("the object is not on screen");
        const paso::Vector2 at = box->center();
        input.InjectPointerMove(at);
        if (action != paso::AutomationHooks::PointerAction::Release) input.InjectPointerDown(at);
        if (action != paso::AutomationHooks::PointerAction::Press) input.InjectPointerUp(at);
        return std::string();
    };
    hooks.doubleClick = [&input, &renderer](paso::GameObject& target, int gapFrames) {
        const auto box = renderer.ScreenRectOf(target);
        if (!box) return std::string("the object is not on screen");
        const paso::Vector2 at = box->center();
        input.InjectPointerMove(at);
        input.InjectPointerDown(at);
        input.InjectPointerUp(at);
        for (int i = 0; i < gapFrames; ++i) input.InjectFrameBreak();
        input.InjectPointerDown(at);
        input.InjectPointerUp(at);
        return std::string();
    };
    hooks.secondsUntilReady = [&engine](paso::GameObject& target) {
        const auto* events = engine.FindObjectOfType<paso::EventSystem>();
        return events ? events->SecondsUntilReady(target) : 0.0f;
    };
    hooks.key = [&input](const std::string& name, const std::string& action) {
        // "pad_a", "pad_start"…: a game controller's buttons, as a plugged-in pad sends them.
        if (const auto button = paso::ControllerButtonFromName(name)) {
            if (action != "up") input.InjectControllerButton(*button, true);
            if (action != "down") input.InjectControllerButton(*button, false);
            return std::string();
        }
        const auto key = paso::KeyFromName(name);
        if (!key) return "unknown key: " + name;
        if (action != "up") input.InjectKeyDown(*key);
        if (action != "down") input.InjectKeyUp(*key);
        return std::string();
    };
    // Typing as a player would: a click focuses the field (selecting what it holds), the text replaces
    // the selection, and Return ends the edit.
    hooks.type = [&input, &renderer](paso::GameObject& target, const std::string& text, bool endEdit) {
        auto* field = target.GetComponent<paso::InputField>();
        if (!field) return std::string("no input field on ") + target.Path();
        if (!field->interactable()) return std::string("the input field is not interactable");
        const auto box = renderer.ScreenRectOf(target);
        if (!box) return std::string("the object is not on screen");
        const paso::Vector2 at = box->center();
        input.InjectPointerMove(at);
        input.InjectPointerDown(at);
        input.InjectPointerUp(at);
        // One frame each for focusing, typing and ending the edit: a field reads its keys and its text
        // in one Update, in its own order.
        input.InjectFrameBreak();
        if (text.empty()) {
            input.InjectKeyDown(paso::Key::Backspace);
            input.InjectKeyUp(paso::Key::Backspace);
        } else {
            input.InjectText(text);
        }
        if (endEdit) {
            input.InjectFrameBreak();
            input.InjectKeyDown(paso::Key::Return);
            input.InjectKeyUp(paso::Key::Return);
        }
        return std::string();
    };
    hooks.screenshot = [&renderer](const std::filesystem::path& file) {
        return renderer.SaveScreenshot(file) ? std::string() : "cannot write " + file.string();
    };
    hooks.screenRect = [&renderer](paso::GameObject& target, float(&box)[4]) {
        const auto r = renderer.ScreenRectOf(target);
        if (!r) return false;
        box[0] = r->x;
        box[1] = r->y;
        box[2] = r->width;
        box[3] = r->height;
        return true;
    };
    hooks.resize = [&renderer](int width, int height) {
        return renderer.Resize(width, height)
                   ? std::string()
                   : "cannot resize to " + std::to_string(width) + "×" + std::to_string(height);
    };
    hooks.checkTexts = [&renderer] {
        const paso::Renderer::TextCheck check = renderer.CheckTexts();
        paso::AutomationHooks::TextCheck out;
        out.textScale = renderer.textScale();
        out.checked = check.checked;
        out.grown = check.grown;
        for (const paso::Renderer::TextOverflow& o : check.overflowing) {
            out.overflowing.push_back(
                {o.object, o.text, o.rect.x, o.rect.y, o.needed.x, o.needed.y, o.fontSize});
        }
        out.overlapping = check.overlapping;
        out.offscreen = check.offscreen;
        return out;
    };
    return hooks;
}
#endif

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() = default;

int GameApp::Run() {
    if (!SetUp()) return 1;
    Loop();
    if (!options_.headless) RememberWindowSize();
    engine_.reset();
    return 0;
}

bool GameApp::SetUp() {
    paso::Files::SetAppFolderName(kDataFolderName);
    if (!options_.dataDir.empty()) paso::Files::SetDataFolder(options_.dataDir);
    if (!options_.assetsDir.empty()) paso::Files::SetAssetsFolder(options_.assetsDir);
    // Before the window layer starts, so that it leaves SIGTERM and SIGINT to the frame loop.
    paso::QuitSignal::Install();
    paso::Log::Info("data folder: " + paso::Files::DataFolder().string());
    // A broken catalogue is a fault of the package: it stops the start, naming the file, instead of
    // showing a shop that would fail later.
    ItemCatalogue::Shared();
    if (!ItemCatalogue::SharedError().empty()) return false;
    if (!options_.api.empty()) EnvManager::OverrideBaseAddress(options_.api);
    if (!options_.clockOffsetFile.empty()) paso::CalendarClock::SetOffsetFile(options_.clockOffsetFile);
    if (!options_.coupons.empty()) RewardsDisplayHandler::OverrideCouponAddress(options_.coupons);

    // Headless runs on the virtual clock: every frame is exactly 1/60 s of game time.
    engine_ = std::make_unique<paso::Engine>(options_.headless ? paso::Clock::Virtual(kFrameSeconds)
                                                               : paso::Clock::Real());

    engine_->AddSystem(std::make_unique<paso::HttpClient>());
    // The system may end a paused app without a quit: settings are written as they change.
    engine_->AddSystem(std::make_unique<paso::SettingsStoreSaver>());
    paso::Input& input = engine_->AddSystem(std::make_unique<paso::Input>());
    paso::PhysicsWorld& physics = engine_->AddSystem(std::make_unique<paso::PhysicsWorld>());
    // A pointer that misses every control reaches the world object whose collider lies under it.
    input.SetWorldPicker([&physics](paso::Vector2 world) { return physics.PickObject(world); });
    paso::Renderer::Options window;
    window.headless = options_.headless;
    // Headless frames are drawn only for screenshots, which keeps driven runs fast.
    window.drawUnseenFrames = false;
    window.title = kWindowTitle;
    window.icon = kWindowIcon;
    window.loadingArt = kLoadingArt;
    window.loadingText = kLoadingText;
    if (!options_.headless) {
        window.width = std::max(kSmallestWindow, paso::SettingsStore::GetInt(kWindowWidth, window.width));
        window.height = std::max(kSmallestWindow, paso::SettingsStore::GetInt(kWindowHeight, window.height));
    }
    renderer_ = &engine_->AddSystem(std::make_unique<paso::Renderer>(*engine_, window));
    PopUpSettings::ApplyTextSize(*engine_);
    engine_->AddSystem(std::make_unique<paso::FullscreenKey>());
    engine_->AddSystem(std::make_unique<paso::AudioSystem>());

#if PASO_AUTOMATION_PORT
    if (!options_.automation.empty()) {
        const paso::AutomationHooks hooks = InputHooks(*engine_, input, *renderer_);
        const std::filesystem::path shots = options_.screenshotDir.empty()
                                                ? paso::Files::DataFolder() / "screenshots"
                                                : std::filesystem::path(options_.screenshotDir);
        std::unique_ptr<paso::AutomationServer> server;
        if (options_.automation == "stdio") {
            server = paso::AutomationServer::Open(*engine_, paso::AutomationServer::Transport::Stdio, 0,
                                                  hooks, shots);
        } else {
            char* end = nullptr;
            const long port = std::strtol(options_.automation.c_str(), &end, 10);
            if (!end || *end != '\0' || port < 0 || port > 65535) {
                paso::Log::Error("--automation takes stdio or a port number, not " + options_.automation);
                return false;
            }
            server = paso::AutomationServer::Open(*engine_, paso::AutomationServer::Transport::Tcp,
                                                  static_cast<int>(port), hooks, shots);
        }
        if (!server) return false;
        automation_ = &engine_->AddSystem(std::move(server));
    }
#endif

    if (!InstallDesktopBand(*engine_, options_.bandConfig)) return false;
    RegisterGameScenes(*engine_);
    const std::string first = options_.scene.empty() ? FirstSceneName() : options_.scene;
    if (!engine_->LoadSceneNow(first)) return false;
    return true;
}

void GameApp::RememberWindowSize() {
    const paso::Vector2 size = renderer_->windowedSize();
    paso::SettingsStore::SetInt(kWindowWidth, static_cast<int>(size.x));
    paso::SettingsStore::SetInt(kWindowHeight, static_cast<int>(size.y));
    paso::SettingsStore::Save();
}

void GameApp::Loop() {
    using SteadyClock = std::chrono::steady_clock;
    int frames = 0;
    auto nextFrame = SteadyClock::now();
    // A headless game driven by the automation port steps only while a command needs frames; one that
    // runs a fixed number of frames goes as fast as it can; otherwise frames are paced in real time.
    const bool lockstep = options_.headless && automation_;
    const bool paced = !lockstep && options_.frames == 0;
    while (!engine_->quitRequested()) {
        if (paso::QuitSignal::Received()) {
            paso::Log::Info("quit signal received: saving and quitting");
            engine_->Quit();
            break;
        }
#if PASO_AUTOMATION_PORT
        if (automation_) {
            if (lockstep && !automation_->WantsFrames()) {
                automation_->Poll(std::chrono::milliseconds(50));
                if (automation_->quitAsked()) engine_->Quit();
                continue;
            }
            automation_->Poll(std::chrono::milliseconds(0));
            if (automation_->quitAsked()) {
                engine_->Quit();
                break;
            }
        }
#endif
        engine_->Step();
        ++frames;
        if (paced && engine_->applicationPaused()) {
            // In the background no game time passes; a few frames a second are enough for the saves
            // and uploads that finish there and to hear of the way back.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            nextFrame = SteadyClock::now();
            continue;
        }
        if (options_.frames > 0 && frames >= options_.frames) engine_->Quit();
        if (paced) {
            nextFrame += std::chrono::microseconds(static_cast<int64_t>(kFrameSeconds * 1e6));
            const auto now = SteadyClock::now();
            if (nextFrame > now) {
                std::this_thread::sleep_until(nextFrame);
            } else {
                nextFrame = now;
            }
        }
    }
}

}  // namespace paso::game
