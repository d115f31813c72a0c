#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"

namespace paso {

class Component;
class Engine;
class GameObject;
class Text;

// Draws the frame: the world through the main camera (sprites by sorting layer and order), then
// the canvases over it. With a display it opens a window with the accelerated renderer and vsync;
// headless (or when no window can be opened) it draws with the software renderer into memory, so
// screenshots work without a display.
class Renderer : public EngineSystem {
public:
    struct Options {
        bool headless = false;
        int width = 1280;
        int height = 720;
        std::string title{};
        // The window's icon: an image of the assets folder (an SVG is rasterised); empty for none.
        std::string icon{};
        bool vsync = true;
        // Without a window nobody sees a frame: false draws one only when a screenshot asks for it.
        bool drawUnseenFrames = true;
        // The loading frame's spinner (an image of the assets folder) and the text under it; either
        // may be empty.
        std::string loadingArt{};
        std::string loadingText{};
    };

    // A visible label whose laid-out text does not fit its rectangle (canvas units).
    struct TextOverflow {
        GameObject* object = nullptr;
        // Without its tags.
        std::string text;
        Vector2 rect;
        Vector2 needed;
        float fontSize = 0.0f;
    };
    // The visible labels of a frame as laid out: how many, how many are drawn larger than their own
    // size, those that do not fit, pairs of one panel whose lines are drawn over each other, and those
    // whose lines run past the screen's edge.
    struct TextCheck {
        int checked = 0;
        int grown = 0;
        std::vector<TextOverflow> overflowing;
        std::vector<std::pair<GameObject*, GameObject*>> overlapping;
        std::vector<GameObject*> offscreen;
    };

    Renderer(Engine& engine, Options options);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // True when drawing into memory (no window).
    bool headless() const;
    // Pixels of the output.
    Vector2 screenSize() const;
    // The renderer's output size, or the 1920×1080 reference when the engine has no renderer
    // (logic tests lay out as if on the reference screen).
    static Vector2 ScreenSize(const Engine& engine);

    // Sorting layers from back to front; sprites on an unknown layer draw with "Default".
    void SetSortingLayers(std::vector<std::string> layers);

    // Fullscreen at the desktop's resolution, or back to the window; false when there is no window.
    bool SetFullscreen(bool on);
    bool fullscreen() const;
    // Resizes the window (leaving fullscreen), or the frame in memory when headless; the camera and the
    // canvases follow from the next frame on, as they do when the player drags the window's border.
    bool Resize(int width, int height);
    // The size to open the window at next time: the window's size outside fullscreen (the output
    // size headless).
    Vector2 windowedSize() const;

    void Render(Engine& engine) override;
    // Presents a loading frame (the last picture dimmed, a spinner and "Cargando…") before building a
    // scene that has not been shown yet or that took more than a moment to appear last time.
    void BeforeSceneBuild(Engine& engine, const std::string& scene) override;
    void OnComponentRemoved(Component& component) override;

    // Draws the current frame again and writes it as a PNG (no alpha channel).
    bool SaveScreenshot(const std::filesystem::path& file);
    // The object's rectangle in screen pixels: its user-interface rectangle, or the picture of
    // its sprite in the world; none for an inactive object or one with neither.
    std::optional<Rect> ScreenRectOf(GameObject& object);
    // The sprite's size in natural pixels (its region, or the whole image).
    std::optional<Vector2> NaturalSize(const Sprite& sprite);
    // Width in canvas units of plain text in a label's font, for carets and fitting.
    float MeasureText(const std::string& font, float fontSize, const std::string& text) const;
    // Every label's font size is multiplied by `scale` (1 normal; a larger one for large text), up to
    // `largest` canvas units (0: no limit); a label already that large keeps its size. A label whose
    // text would then not fit its rectangle, even wrapped onto more lines, is drawn at the largest size
    // between its own and the scaled one that fits; never below its own.
    void SetTextScale(float scale, float largest = 0.0f);
    float textScale() const;
    // The size a label was last laid out at (its own size times the text scale before it first is).
    float ShownFontSize(const Text& text) const;
    // Lays out the active, visible labels of the current frame and finds those that do not fit.
    TextCheck CheckTexts();
    // False for a character that a label in the font would show as an empty box.
    bool CanDraw(const std::string& font, char32_t character) const;

    std::size_t textureCount() const;
    std::uint64_t framesDrawn() const;
    std::uint64_t loadingFramesShown() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace paso
