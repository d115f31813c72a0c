#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "UiTestWorld.h"
#include "platform/ui/FullscreenKey.h"
#include "scenes/UiDemo.h"

namespace paso {
namespace {

namespace fs = std::filesystem;

fs::path TempPng(const std::string& stem) {
    return fs::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + ".png");
}

// Mean difference per channel (0..255) of two pictures of the same size; none when they differ in size.
std::optional<double> MeanDifference(const fs::path& a, const fs::path& b) {
    SDL_Surface* rawA = IMG_Load(a.c_str());
    SDL_Surface* rawB = IMG_Load(b.c_str());
    std::optional<double> out;
    if (rawA && rawB && rawA->w == rawB->w && rawA->h == rawB->h) {
        SDL_Surface* x = SDL_ConvertSurfaceFormat(rawA, SDL_PIXELFORMAT_RGB24, 0);
        SDL_Surface* y = SDL_ConvertSurfaceFormat(rawB, SDL_PIXELFORMAT_RGB24, 0);
        double sum = 0;
        for (int row = 0; row < x->h; ++row) {
            const auto* px = static_cast<const Uint8*>(x->pixels) + row * x->pitch;
            const auto* py = static_cast<const Uint8*>(y->pixels) + row * y->pitch;
            for (int i = 0; i < x->w * 3; ++i) sum += std::abs(px[i] - py[i]);
        }
        out = sum / (static_cast<double>(x->w) * x->h * 3);
        SDL_FreeSurface(x);
        SDL_FreeSurface(y);
    }
    if (rawA) SDL_FreeSurface(rawA);
    if (rawB) SDL_FreeSurface(rawB);
    return out;
}

// A resized frame in memory must draw what a renderer opened at that size draws: same layout for the
// new shape, and art and labels rasterised again for the new renderer (textures of the old one are gone).
TEST(RendererResize, FrameInMemoryDrawsLikeOneOpenedAtTheNewSize) {
    const struct { int width, height; } cases[] = {{640, 480}, {1260, 540}, {300, 300}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        test::UiTestWorld resized(960, 540);
        resized.engine.RegisterScene("UiDemo", game::BuildUiDemo);
        resized.engine.LoadSceneNow("UiDemo");
        resized.engine.RunFrames(2);
        ASSERT_TRUE(resized.renderer->Resize(c.width, c.height)) << name;
        EXPECT_EQ(resized.renderer->screenSize(), Vector2(c.width, c.height)) << name;
        EXPECT_EQ(resized.renderer->windowedSize(), Vector2(c.width, c.height)) << name;
        resized.engine.RunFrames(2);

        test::UiTestWorld fresh(c.width, c.height);
        fresh.engine.RegisterScene("UiDemo", game::BuildUiDemo);
        fresh.engine.LoadSceneNow("UiDemo");
        fresh.engine.RunFrames(4);

        const fs::path a = TempPng("resized-" + name), b = TempPng("fresh-" + name);
        ASSERT_TRUE(resized.renderer->SaveScreenshot(a)) << name;
        ASSERT_TRUE(fresh.renderer->SaveScreenshot(b)) << name;
        const auto diff = MeanDifference(a, b);
        ASSERT_TRUE(diff) << name << ": the screenshots differ in size";
        // Animated parts of the demo may stand a frame apart; a stale layout or a missing texture is far off.
        EXPECT_LT(*diff, 1.0) << name << ", kept: " << a << " " << b;
        if (!HasFailure()) {
            fs::remove(a);
            fs::remove(b);
        }
    }
}

TEST(RendererResize, HeadlessHasNoFullscreenAndRefusesEmptySizes) {
    test::UiTestWorld world(320, 200);
    EXPECT_FALSE(world.renderer->SetFullscreen(true));
    EXPECT_FALSE(world.renderer->fullscreen());
    EXPECT_FALSE(world.renderer->Resize(0, 100));
    EXPECT_FALSE(world.renderer->Resize(100, -1));
    EXPECT_EQ(world.renderer->screenSize(), Vector2(320, 200));
    // Headless never shows a loading frame: screenshots taken around a scene load show scenes.
    world.engine.RegisterScene("UiDemo", game::BuildUiDemo);
    world.engine.LoadSceneNow("UiDemo");
    EXPECT_EQ(world.renderer->loadingFramesShown(), 0u);
}

// The offscreen video driver stands in for a display, so the window's own paths run here.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* driver = std::getenv("SDL_VIDEODRIVER");
            !driver || std::string(driver) != "offscreen") {
            GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
        }
#if defined(__SANITIZE_ADDRESS__)
        // The offscreen driver's GL libraries leak at unload (not this code); plain builds run it.
        GTEST_SKIP() << "skipped under the address sanitizer";
#endif
        input = &engine.AddSystem(std::make_unique<Input>());
        renderer = &engine.AddSystem(std::make_unique<Renderer>(engine, Renderer::Options{false, 480, 270}));
        engine.AddSystem(std::make_unique<FullscreenKey>());
        ASSERT_FALSE(renderer->headless());
    }

    // A key press as the window delivers it.
    static void PushKey(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
    }

    Engine engine;
    Input* input = nullptr;
    Renderer* renderer = nullptr;
};

// Going to the background reaches the components once, whichever way the system says it (a phone's
// app lifecycle, a desktop window minimised), and so does coming back; a window hidden and shown as a
// window manager takes it in is no trip to the background; a phone ending the app quits it, which saves.
TEST_F(WindowTest, TheBackgroundAndTheWayBackReachTheComponentsOnce) {
    struct Hooks : Component {
        std::vector<std::string> calls;
        void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { calls.push_back("quit"); }
    };
    auto& hooks = engine.CreateObject("hooks").AddComponent<Hooks>();
    engine.Step();
    hooks.calls.clear();  // whatever the window said when it opened
    const auto push = [](std::initializer_list<Uint32> types) {
        for (Uint32 type : types) {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        }
    };
    const auto pushWindow = [](std::initializer_list<Uint8> events) {
        for (Uint8 event : events) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = event;
            SDL_PushEvent(&e);
        }
    };
    push({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    engine.Step();
    push({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
    engine.Step();
    pushWindow({SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN});
    engine.Step();
    pushWindow({SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST});
    engine.Step();
    pushWindow({SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN});
    engine.Step();
    pushWindow({SDL_WINDOWEVENT_MINIMIZED});
    engine.Step();
    pushWindow({SDL_WINDOWEVENT_MAXIMIZED});
    engine.Step();
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{"pause", "resume", "pause", "resume", "pause", "resume"}));
    push({SDL_APP_TERMINATING});
    engine.Step();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(hooks.calls.back(), "quit");
}

// Dragging the window's border and Resize both change the output the camera and canvases lay out on.
TEST_F(WindowTest, OutputFollowsTheWindowSize) {
    engine.RegisterScene("UiDemo", game::BuildUiDemo);
    engine.LoadSceneNow("UiDemo");
    engine.Step();
    ASSERT_TRUE(renderer->Resize(800, 600));
    engine.Step();
    EXPECT_EQ(renderer->screenSize(), Vector2(800, 600));
    EXPECT_EQ(renderer->windowedSize(), Vector2(800, 600));
    GameObject* canvas = engine.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const auto box = renderer->ScreenRectOf(*canvas);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size(), Vector2(800, 600));
}

// F11 from the window goes fullscreen and back; the size remembered for the next start is the
// window's, not the desktop's.
TEST_F(WindowTest, F11TogglesFullscreenAndTheWindowedSizeIsKept) {
    ASSERT_TRUE(renderer->Resize(640, 360));
    engine.Step();
    PushKey(SDLK_F11);
    engine.Step();
    EXPECT_TRUE(renderer->fullscreen());
    EXPECT_EQ(renderer->windowedSize(), Vector2(640, 360));
    PushKey(SDLK_F11);
    engine.Step();
    EXPECT_FALSE(renderer->fullscreen());
    EXPECT_EQ(renderer->windowedSize(), Vector2(640, 360));
}

// A scene shows the loading frame before its first build, and later only when its last load took
// longer than a moment.
TEST_F(WindowTest, LoadingFrameBeforeNewAndSlowScenesOnly) {
    engine.RegisterScene("Quick", [](Engine& e) { e.CreateObject("quick"); });
    engine.RegisterScene("Slow", [](Engine& e) {
        e.CreateObject("slow");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    });
    const struct {
        const char* scene;
        std::uint64_t shown;  // loading frames shown so far
    } loads[] = {{"Quick", 1}, {"Quick", 1}, {"Slow", 2}, {"Quick", 2}, {"Slow", 3}};
    for (const auto& load : loads) {
        ASSERT_TRUE(engine.LoadScene(load.scene));
        engine.RunFrames(2);
        EXPECT_EQ(engine.sceneName(), load.scene);
        EXPECT_EQ(renderer->loadingFramesShown(), load.shown) << load.scene;
    }
}

}  // namespace
}  // namespace paso
