#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "UiTestWorld.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "scenes/UiDemo.h"

namespace paso {
namespace {

namespace fs = std::filesystem;

struct Difference {
    double meanAbsolute = 0;  // per channel, 0..255
    double shareOff = 0;      // share of pixels with a channel more than 48 away
};

// Compares colour only: the screenshot has no alpha and the reference may have been saved with one.
std::optional<Difference> Compare(const fs::path& a, const fs::path& b) {
    SDL_Surface* rawA = IMG_Load(a.c_str());
    SDL_Surface* rawB = IMG_Load(b.c_str());
    std::optional<Difference> out;
    if (rawA && rawB && rawA->w == rawB->w && rawA->h == rawB->h) {
        SDL_Surface* x = SDL_ConvertSurfaceFormat(rawA, SDL_PIXELFORMAT_RGB24, 0);
        SDL_Surface* y = SDL_ConvertSurfaceFormat(rawB, SDL_PIXELFORMAT_RGB24, 0);
        double sum = 0;
        long off = 0;
        for (int row = 0; row < x->h; ++row) {
            const auto* px = static_cast<const Uint8*>(x->pixels) + row * x->pitch;
            const auto* py = static_cast<const Uint8*>(y->pixels) + row * y->pitch;
            for (int col = 0; col < x->w; ++col) {
                int worst = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    const int d = std::abs(px[col * 3 + ch] - py[col * 3 + ch]);
                    sum += d;
                    worst = std::max(worst, d);
                }
                if (worst > 48) ++off;
            }
        }
        const double pixels = static_cast<double>(x->w) * x->h;
        out = Difference{sum / (pixels * 3), off / pixels};
        SDL_FreeSurface(x);
        SDL_FreeSurface(y);
    }
    if (rawA) SDL_FreeSurface(rawA);
    if (rawB) SDL_FreeSurface(rawB);
    return out;
}

// Guards the whole drawing path at once: fonts and Spanish glyphs, rich text, SVG rasterising,
// sprites with flip and alpha, the half-filled image and the button. Regenerate the reference
// with PASO_UPDATE_REFERENCE=1 after an intended change, and look at it before committing.
TEST(ScreenshotTest, DemoSceneMatchesTheReference) {
    test::UiTestWorld world(960, 540);
    world.engine.RegisterScene("UiDemo", game::BuildUiDemo);
    ASSERT_TRUE(world.engine.LoadSceneNow("UiDemo"));
    world.engine.RunFrames(2);

    const fs::path shot = fs::temp_directory_path() / ("ui-demo-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(world.renderer->SaveScreenshot(shot));
    const fs::path reference = fs::path(PASO_UI_REFERENCE_DIR) / "ui-demo.png";
    if (std::getenv("PASO_UPDATE_REFERENCE")) {
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written: " << reference;
    }
    const auto diff = Compare(shot, reference);
    ASSERT_TRUE(diff) << "cannot compare " << shot << " with " << reference;
    // Font rasterisers differ by a shade at glyph edges between versions; layout faults move whole shapes.
    EXPECT_LT(diff->meanAbsolute, 2.0) << "screenshot kept at " << shot;
    EXPECT_LT(diff->shareOff, 0.005) << "screenshot kept at " << shot;
    if (!HasFailure()) fs::remove(shot);
}

// The button's action runs through a click at the centre of its screen rectangle, as the
// automation port clicks, and the next frame shows it.
TEST(ScreenshotTest, ClickingTheDemoButtonChangesTheStatus) {
    test::UiTestWorld world(960, 540);
    world.engine.RegisterScene("UiDemo", game::BuildUiDemo);
    ASSERT_TRUE(world.engine.LoadSceneNow("UiDemo"));
    world.engine.Step();
    GameObject* button = world.engine.Find("Canvas/Button");
    ASSERT_NE(button, nullptr);
    const auto box = world.renderer->ScreenRectOf(*button);
    ASSERT_TRUE(box);
    world.Click(box->center());
    const std::string status = world.engine.Find("Canvas/Status")->GetComponent<Text>()->text;
    EXPECT_EQ(status, "¡Listo! Energía: 100 / 100");
}

}  // namespace
}  // namespace paso

namespace paso {
namespace {

// The game must start and take screenshots on a machine without a display: a window that cannot
// be opened falls back to drawing in memory.
// A background whose texture scale is (w / 2.56, h / 2.56) repeats its picture every 2.56 world
// units instead of stretching it over the view: a picture that is red on its left half and blue on
// its right shows red-blue-red-blue across a sprite of two tiles.
TEST(RendererTest, ATextureScaleRepeatsThePictureAcrossTheSprite) {
    const fs::path art = fs::temp_directory_path() / ("halves-" + std::to_string(::getpid()) + ".svg");
    {
        std::ofstream svg(art);
        svg << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
               "<rect width='32' height='64' fill='#ff0000'/><rect x='32' width='32' height='64' "
               "fill='#0000ff'/></svg>";
    }
    test::UiTestWorld world(400, 200);
    GameObject& cameraObject = world.engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>().orthographicSize = 1.0f;
    GameObject& back = world.engine.CreateObject("Background");
    auto& sprite = back.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite{art.string()};
    sprite.sprite.pixelsPerUnit = 64;  // one world unit square
    back.transform().SetLocalScale({4.0f, 2.0f, 1.0f});
    sprite.textureScale = {2.0f, 1.0f};
    world.engine.Step();
    const fs::path shot = fs::temp_directory_path() / ("tiled-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(world.renderer->SaveScreenshot(shot));
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    const auto redAt = [&](float share) {
        const auto* p = static_cast<const Uint8*>(rgb->pixels) + (rgb->h / 2) * rgb->pitch +
                        static_cast<int>(share * rgb->w) * 3;
        return p[0] > 200 && p[2] < 60;
    };
    EXPECT_EQ((std::vector<bool>{redAt(0.1f), redAt(0.4f), redAt(0.6f), redAt(0.9f)}),
              (std::vector<bool>{true, false, true, false}));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(raw);
    fs::remove(shot);
    fs::remove(art);
}

TEST(RendererTest, FallsBackToMemoryWhenNoWindowCanOpen) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = before ? before : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        Engine engine;
        auto& renderer =
            engine.AddSystem(std::make_unique<Renderer>(engine, Renderer::Options{false, 320, 200}));
        EXPECT_TRUE(renderer.headless());
        EXPECT_EQ(renderer.screenSize(), Vector2(320, 200));
        engine.RegisterScene("UiDemo", game::BuildUiDemo);
        engine.LoadSceneNow("UiDemo");
        engine.Step();
        const fs::path shot = fs::temp_directory_path() / ("fallback-" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(renderer.SaveScreenshot(shot));
        fs::remove(shot);
    }
    if (before) {
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

// The offscreen video driver stands in for a display: the window path runs and screenshots match
// what the window shows.
TEST(RendererTest, DrawsIntoAWindowWhenThereIsOne) {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); !driver || std::string(driver) != "offscreen") {
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    }
#if defined(__SANITIZE_ADDRESS__)
    // The offscreen driver's GL libraries leak at unload (not this code); plain builds run it.
    GTEST_SKIP() << "skipped under the address sanitizer";
#endif
    Engine engine;
    auto& renderer = engine.AddSystem(std::make_unique<Renderer>(engine, Renderer::Options{false, 480, 270}));
    EXPECT_FALSE(renderer.headless());
    engine.RegisterScene("UiDemo", game::BuildUiDemo);
    engine.LoadSceneNow("UiDemo");
    engine.RunFrames(2);
    EXPECT_EQ(renderer.framesDrawn(), 2u);
    const fs::path shot = fs::temp_directory_path() / ("window-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(renderer.SaveScreenshot(shot));
    fs::remove(shot);
}

TEST(RendererTest, ScreenshotToAnUnwritablePlaceFailsWithoutAFile) {
    test::UiTestWorld world(64, 64);
    world.engine.Step();
    EXPECT_FALSE(world.renderer->SaveScreenshot("/proc/no-such-folder/shot.png"));
}

}  // namespace
}  // namespace paso
