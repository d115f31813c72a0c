/*
 * Draws a frame through SDL: it clears to the camera's background, then paints world sprites in
 * layer order, the fog over them, and the interface with carets and focus ring on top. The target
 * is a window or, when headless or when no window can be opened, a surface in memory. Labels go
 * through FitText, which picks a size, and DrawText, which keeps a rendered texture per label.
 * Those textures and the picture cache belong to the SDL renderer, so they are dropped before it
 * is destroyed. If neither target opens, the renderer stays null and drawing returns early.
 */
#include "platform/ui/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CameraFog.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextPainter.h"
#include "platform/ui/TextureCache.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/WindowManagerCheck.h"

namespace paso {

namespace {

constexpr float kPi = 3.14159265358979f;

// Clamps before scaling, so colours beyond 0 to 1 saturate instead of wrapping round in a byte;
// 0.5 becomes 127.5 and rounds to 128.
SDL_Color ToSdl(Color c) {
    const auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex Vertex(Vector2 p, Vector2 uv, SDL_Color c) { return {{p.x, p.y}, c, {uv.x, uv.y}}; }

// Largest side, in screen pixels, of one textured cell drawn as two triangles.
constexpr float kLargestCell = 128.0f;

// Large text that overflows its rectangle is tried again this many times, a step nearer its own size.
constexpr int kFitSteps = 6;
// A line's box holds room for accents above capitals and for descenders that short texts rarely use:
// a block may pass its rectangle's height by this much of its font size before it counts as overflowing.
constexpr float kLineRoom = 0.2f;

// Window managers scale the icon down from this for title bars and task switchers.
constexpr int kIconSide = 128;
// A scene that appeared within this long after its build started shows no loading frame next time.
constexpr double kMomentSeconds = 0.15;

Rect Bounds(std::initializer_list<Vector2> points) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsSvg(const std::string& path) {
    return path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

// A point of the unit square's boundary (centre 0.5, 0.5) in the direction of `angle` (radians, y up).
Vector2 SquareEdge(float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    // Stretches the direction until its larger component reaches half a side: 45 degrees lands on
    // the corner (1, 1), 0 degrees on (1, 0.5).
    const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * k, 0.5f + dy * k};
}

}  // namespace

// The renderer's state and drawing steps. The SDL objects are raw pointers owned here and released
// by the destructor in dependency order; window and surface are alternatives, and a null window is
// what marks a headless renderer.
struct Renderer::Impl {
    // A label as it is laid out: the size it is drawn at and the block its lines take.
    struct TextFit {
        // Canvas units.
        float fontSize = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        // Still set when even the label's own size does not fit; CheckTexts reports such labels.
        bool overflows = false;
    };
    // What is kept for a label between frames: its last fit and its last rendered picture, each
    // with the key of the inputs it came from.
    struct TextTexture {
        // Covers what changes the measured size, not colour or alignment.
        std::string fitKey;
        TextFit fit;
        // The fit key plus alignment and colour without alpha; a change means rendering the
        // texture again.
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    Engine* engine = nullptr;
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The memory target when there is no window. The software renderer draws straight into it, so
    // it has to outlive that renderer.
    SDL_Surface* surface = nullptr;
    bool videoStarted = false;
    bool ttfStarted = false;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<TextPainter> painter;
    std::unordered_map<const Text*, TextTexture> texts;
    std::vector<std::string> sortingLayers{"Default"};
    float textScale = 1.0f;
    // Upper bound for enlarged text; 0 means no bound.
    float largestText = 0.0f;
    std::uint64_t frames = 0;
    std::uint64_t loadingFrames = 0;
    Vector2 sizeBeforeFullscreen;
    // Fullscreen made by hand where no window manager grants it: a borderless window over the display.
    bool coveringDisplay = false;
    // How long each scene took from the start of its build to the end of its first frame.
    std::unordered_map<std::string, double> loadSeconds;
    std::string loadingScene;
    std::chrono::steady_clock::time_point loadStarted;

    bool OpenWindow();
    bool OpenMemory();
    void SetIcon();
    void DropTextures();
    void PresentLoadingFrame();
    Vector2 Size() const;
    void Draw();
    void DrawWorld(const Camera& camera, Vector2 screen);
    void DrawFog(const Camera& camera);
    void DrawUi(Vector2 screen);
    void DrawImage(const UiElement& e, const Image& image);
    TextPainter::Request TextRequest(const UiElement& e, const Text& text, float fontSize) const;
    // The label at the text scale where its rectangle has room for it, else as near its own size as fits.
    const TextFit& FitText(const UiElement& e, const Text& text);
    void DrawText(const UiElement& e, const Text& text);
    void DrawCaret(const UiElement& e, const InputField& field, const Text& text);
    void Quad(SDL_Texture* texture, const Vector2 corners[4], float u0, float v0, float u1, float v1,
              Color color);
    // The picture repeated tiles.x times across and tiles.y times up the quad, from its bottom-left
    // corner; the last tile of a row or column shows the part of the picture that fits.
    void TiledQuad(SDL_Texture* texture, const Vector2 corners[4], float u0, float v0, float u1, float v1,
                   Vector2 tiles, Color color);
    void DrawFocusRing(const UiElement& e);
    // The clip the layout gave the element, narrowed to its own rectangle when `own` is set.
    void SetClip(const UiElement& e, bool own);
    bool CopyUpright(const TextureCache::Entry& tex, const Rect& region, Vector2 natural,
                     const Vector2 corners[4], bool flipX, bool flipY, Color color);
    int LayerIndex(const std::string& name) const;
};

// Returns false when nothing can be drawn in a window, with window and renderer both null, so the
// constructor can go on to OpenMemory.
bool Renderer::Impl::OpenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("no display for a window, drawing in memory: ") + SDL_GetError());
        return false;
    }
    videoStarted = true;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        Log::Error(std::string("cannot open a window, drawing in memory: ") + SDL_GetError());
        return false;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        Log::Error(std::string("no accelerated renderer, using software: ") + SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("cannot draw in the window, drawing in memory: ") + SDL_GetError());
        // A window left here would make headless() report false and Render present to it while
        // drawing goes to memory.
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    SetIcon();
    return true;
}

void Renderer::Impl::SetIcon() {
    if (options.icon.empty()) return;
    const std::string file = (Files::AssetsFolder() / options.icon).string();
    SDL_Surface* icon = nullptr;
    if (IsSvg(options.icon)) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            // Rasterises the drawing straight at the wanted size; the loader leaves the stream
            // open, so it is closed here.
            icon = IMG_LoadSizedSVG_RW(rw, kIconSide, kIconSide);
            SDL_RWclose(rw);
        }
    } else {
        icon = IMG_Load(file.c_str());
    }
    if (!icon) {
        Log::Error("cannot load the window icon " + options.icon + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Releases what belongs to the current SDL renderer and must run before that renderer is
// destroyed, since destroying it frees its textures too and would leave these pointers dangling.
// The fits go with the textures and are measured again at the next draw.
void Renderer::Impl::DropTextures() {
    for (auto& [text, cached] : texts) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    }
    texts.clear();
    textures.reset();
}

// Makes the surface first and a software renderer on top of it, from the size in options. Sizes
// below 1 are raised to 1, as a frame needs at least one pixel.
bool Renderer::Impl::OpenMemory() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(options.width, 1), std::max(options.height, 1), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("cannot make a frame in memory: ") + SDL_GetError());
        return false;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("cannot make a software renderer: ") + SDL_GetError());
        return false;
    }
    return true;
}

Vector2 Renderer::Impl::Size() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// An unknown name is treated as "Default": with the layers Back, Default and Front it gives 1.
// SetSortingLayers sees to it that "Default" is in the list.
int Renderer::Impl::LayerIndex(const std::string& name) const {
    int fallback = 0;
    for (std::size_t i = 0; i < sortingLayers.size(); ++i) {
        if (sortingLayers[i] == name) return static_cast<int>(i);
        if (sortingLayers[i] == "Default") fallback = static_cast<int>(i);
    }
    return fallback;
}

void Renderer::Impl::Quad(SDL_Texture* texture, const Vector2 c[4], float u0, float v0, float u1, float v1,
                          Color color) {
    const SDL_Color col = ToSdl(color);
    // Corners: bottom-left, bottom-right, top-right, top-left; v runs down the image.
    // SDL's software triangle filler overflows its fixed-point maths on triangles a few hundred
    // pixels across and shears the picture, so a large quad is drawn as a grid of small cells.
    const float across = std::max((c[1] - c[0]).Magnitude(), (c[2] - c[3]).Magnitude());
    const float up = std::max((c[3] - c[0]).Magnitude(), (c[2] - c[1]).Magnitude());
    // A side of 300 pixels gives ceil(300 / 128) = 3 cells. The upper bound of 64 limits the work,
    // so a side beyond 8192 pixels gets cells larger than kLargestCell.
    const int nx = std::clamp(static_cast<int>(std::ceil(across / kLargestCell)), 1, 64);
    const int ny = std::clamp(static_cast<int>(std::ceil(up / kLargestCell)), 1, 64);
    const auto at = [&](int i, int j) {
        const float s = static_cast<float>(i) / nx, t = static_cast<float>(j) / ny;
        const Vector2 bottom = c[0] + (c[1] - c[0]) * s, top = c[3] + (c[2] - c[3]) * s;
        // t runs up the quad while v runs down the picture, hence v1 at the bottom and v0 at the
        // top.
        return Vertex(bottom + (top - bottom) * t, {u0 + (u1 - u0) * s, v1 + (v0 - v1) * t}, col);
    };
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<size_t>(nx + 1) * static_cast<size_t>(ny + 1));
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) vertices.push_back(at(i, j));
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(nx) * static_cast<size_t>(ny) * 6);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // Corner numbers of one cell in rows of nx + 1 points: with nx = 3 the first cell has
            // a = 0, b = 1, d = 4 and e = 5, giving the triangles 0, 1, 5 and 0, 5, 4.
            const int a = j * (nx + 1) + i, b = a + 1, d = a + nx + 1, e = d + 1;
            indices.insert(indices.end(), {a, b, e, a, e, d});
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Renderer::Impl::TiledQuad(SDL_Texture* texture, const Vector2 c[4], float u0, float v0, float u1,
                               float v1, Vector2 tiles, Color color) {
    // Zero or negative tile counts draw nothing, which also keeps them out of the divisions below.
    if (tiles.x <= 0.0f || tiles.y <= 0.0f) return;
    if (tiles.x == 1.0f && tiles.y == 1.0f) {
        Quad(texture, c, u0, v0, u1, v1, color);
        return;
    }
    // A picture repeated more often than this many times a side is not worth drawing tile by tile.
    constexpr float kMostTiles = 64.0f;
    tiles = {std::min(tiles.x, kMostTiles), std::min(tiles.y, kMostTiles)};
    // The point at shares (s, t) of the quad, bottom-left (0, 0) to top-right (1, 1).
    const auto at = [&](float s, float t) {
        const Vector2 bottom = c[0] + (c[1] - c[0]) * s, top = c[3] + (c[2] - c[3]) * s;
        return bottom + (top - bottom) * t;
    };
    // With 2.5 tiles across there are 3 steps; the last runs from share 0.8 to 1 and shows half
    // the picture. The small subtraction keeps a count such as 3.00001 from adding a sliver of a
    // fourth tile.
    const int nx = static_cast<int>(std::ceil(tiles.x - 1e-4f)),
              ny = static_cast<int>(std::ceil(tiles.y - 1e-4f));
    for (int j = 0; j < ny; ++j) {
        const float t0 = j / tiles.y, t1 = std::min(1.0f, (j + 1) / tiles.y);
        const float shownUp = (t1 - t0) * tiles.y;  // 1 for whole tiles, less for the last one
        for (int i = 0; i < nx; ++i) {
            const float s0 = i / tiles.x, s1 = std::min(1.0f, (i + 1) / tiles.x);
            const float shownAcross = (s1 - s0) * tiles.x;
            const Vector2 corners[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
            // v runs down the image: a tile cut short at the top shows the picture's lower part.
            Quad(texture, corners, u0, v1 - (v1 - v0) * shownUp, u0 + (u1 - u0) * shownAcross, v1, color);
        }
    }
}

void Renderer::Impl::DrawWorld(const Camera& camera, Vector2 screen) {
    std::vector<SpriteRenderer*> sprites;
    for (SpriteRenderer* s : engine->FindObjectsOfType<SpriteRenderer>()) {
        if (s->isActiveAndEnabled() && !s->sprite.empty() && s->color.a > 0.0f) sprites.push_back(s);
    }
    // Layer first, then sorting order. The stable sort leaves equal sprites in the order they were
    // found, so the sort alone does not make them swap places.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [this](const SpriteRenderer* a, const SpriteRenderer* b) {
                         const int la = LayerIndex(a->sortingLayerName), lb = LayerIndex(b->sortingLayerName);
                         return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
                     });
    const float ppu = camera.PixelsPerUnit(screen);
    for (const SpriteRenderer* s : sprites) {
        const auto natural = textures->NaturalSize(s->sprite.path);
        if (!natural) continue;
        const Rect region = s->sprite.region.value_or(Rect{0, 0, natural->x, natural->y});
        const float w = region.width / s->sprite.pixelsPerUnit, h = region.height / s->sprite.pixelsPerUnit;
        const Transform& t = s->transform();
        const Vector3 scale = t.lossyScale();
        // Screen pixels per picture pixel, taking the larger axis so that neither is blurred: 100
        // picture pixels at 100 per unit, scale 2 and 50 screen pixels per unit give 2 × 1 × 50 /
        // 100 = 1.
        const float onScreen = std::max(std::fabs(scale.x) * w * ppu / std::max(region.width, 1.0f),
                                        std::fabs(scale.y) * h * ppu / std::max(region.height, 1.0f));
        // A tiled sprite's picture is drawn at the size of one tile.
        const Vector2 tiles = s->textureScale;
        const bool tiled = tiles.x != 1.0f || tiles.y != 1.0f;
        const float tileX = tiled && tiles.x > 0.0f ? 1.0f / tiles.x : 1.0f;
        const float tileY = tiled && tiles.y > 0.0f ? 1.0f / tiles.y : 1.0f;
        // The size asked for is that of the whole picture, even when a region of it is drawn,
        // because the texture holds the whole.
        const TextureCache::Entry* tex =
            textures->Get(s->sprite.path, natural->x * onScreen * tileX, natural->y * onScreen * tileY);
        if (!tex) continue;
        const float x0 = -s->sprite.pivot.x * w, y0 = -s->sprite.pivot.y * h;
        const Vector2 local[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
        Vector2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = camera.WorldToScreenPoint(t.TransformPoint(local[i]), screen);
        if (!tiled && CopyUpright(*tex, region, *natural, corners, s->flipX, s->flipY, s->color)) continue;
        // Fractions of the natural size, so they hold at whatever resolution the texture came.
        // Swapping the ends mirrors the picture inside the same corners.
        float u0 = region.x / natural->x, u1 = region.xMax() / natural->x;
        float v0 = region.y / natural->y, v1 = region.yMax() / natural->y;
        if (s->flipX) std::swap(u0, u1);
        if (s->flipY) std::swap(v0, v1);
        TiledQuad(tex->texture, corners, u0, v0, u1, v1, tiles, s->color);
    }
}

// Fills the frame with the fog colour. Runs after the sprites and before the interface, so it
// veils the world but not the controls.
void Renderer::Impl::DrawFog(const Camera& camera) {
    const auto* fog = camera.GetComponent<CameraFog>();
    if (!fog || !fog->isActiveAndEnabled()) return;
    const float opacity = fog->Opacity();
    // Written as a negation so that a NaN opacity also draws nothing.
    if (!(opacity > 0.0f)) return;
    Color c = fog->color;
    c.a = opacity;
    const SDL_Color col = ToSdl(c);
    SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
    SDL_RenderFillRect(renderer, nullptr);
}

// Tries to draw the quad as one scaled copy and returns false when its corners are not an upright
// rectangle, leaving the caller to draw triangles. Corner order is the one Quad uses.
bool Renderer::Impl::CopyUpright(const TextureCache::Entry& tex, const Rect& region, Vector2 natural,
                                 const Vector2 c[4], bool flipX, bool flipY, Color color) {
    // An upright (possibly mirrored) rectangle is a scaled copy, which the software renderer does
    // faster than triangles; its rotated copies are slower than triangles, so rotated and skewed
    // quads stay geometry.
    const Vector2 across = c[1] - c[0], up = c[3] - c[0];
    const float w = across.Magnitude(), h = up.Magnitude();
    // Rejects quads too small to measure and ones whose sides are not square to each other; the
    // tolerance is about 0.06 degrees.
    if (w < 1e-3f || h < 1e-3f || std::fabs(Vector2::Dot(across, up)) > 1e-3f * w * h) return false;
    // Screen y runs down, so an unmirrored picture has a negative cross product here.
    const bool mirrored = across.x * up.y - across.y * up.x > 0.0f;
    // Turning the axis round undoes the mirroring, so the test below sees rotation alone. A quad
    // turned by 180 degrees or flipped upside down still points left here and goes back to
    // triangles.
    const Vector2 xAxis = mirrored ? -across : across;
    if (std::fabs(xAxis.y) > 1e-3f * w || xAxis.x <= 0.0f) return false;
    const Vector2 centre = (c[0] + c[2]) * 0.5f;
    // Texture pixels per natural pixel: a picture 100 wide rasterised at 200 gives 2, so a region
    // starting at 10 is read from 20.
    const float sx = tex.width / natural.x, sy = tex.height / natural.y;
    const SDL_Rect src{
        static_cast<int>(std::lround(region.x * sx)), static_cast<int>(std::lround(region.y * sy)),
        static_cast<int>(std::lround(region.width * sx)), static_cast<int>(std::lround(region.height * sy))};
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    int flip = SDL_FLIP_NONE;
    // Two mirrorings cancel: a mirrored object whose sprite is also flipped comes out unflipped.
    if (mirrored != flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (flipY) flip |= SDL_FLIP_VERTICAL;
    const SDL_Color col = ToSdl(color);
    SDL_SetTextureColorMod(tex.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex.texture, col.a);
    SDL_RenderCopyExF(renderer, tex.texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // The texture is shared through the cache and the loading frame copies its art without setting
    // a tint, so the modulation goes back to neutral.
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
    return true;
}

// Draws an image element in its rectangle by type: a simple one as tiles, a linear fill as a cut
// quad, a partial radial fill as a fan. Without a sprite the texture stays null and the shape is
// drawn in plain colour.
void Renderer::Impl::DrawImage(const UiElement& e, const Image& image) {
    const Color color = image.DrawColor();
    if (color.a <= 0.0f) return;
    Rect r = e.localRect;
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (!image.sprite.empty()) {
        const auto natural = textures->NaturalSize(image.sprite.path);
        if (!natural) return;
        const Rect region = image.sprite.region.value_or(Rect{0, 0, natural->x, natural->y});
        if (image.preserveAspect && region.width > 0 && region.height > 0) {
            // The smaller ratio fits both sides: a 50 by 50 picture in a 200 by 100 rectangle gets
            // k = 2 and is drawn 100 by 100, centred.
            const float k = std::min(r.width / region.width, r.height / region.height);
            const Vector2 size{region.width * k, region.height * k};
            r = {r.center().x - size.x * 0.5f, r.center().y - size.y * 0.5f, size.x, size.y};
        }
        // hypot takes the length of the transformed axis, so a rotated element asks for as sharp a
        // texture as an upright one.
        float sx = std::hypot(e.toScreen.a, e.toScreen.c) * r.width / std::max(region.width, 1.0f);
        float sy = std::hypot(e.toScreen.b, e.toScreen.d) * r.height / std::max(region.height, 1.0f);
        if (image.type == Image::Type::Simple && image.textureScale.x > 0.0f && image.textureScale.y > 0.0f) {
            // A tile covers the rectangle's size divided by the tile count, so the texture is
            // asked for at that size.
            sx /= image.textureScale.x;
            sy /= image.textureScale.y;
        }
        const TextureCache::Entry* tex = textures->Get(image.sprite.path, natural->x * sx, natural->y * sy);
        if (!tex) return;
        texture = tex->texture;
        u0 = region.x / natural->x;
        u1 = region.xMax() / natural->x;
        v0 = region.y / natural->y;
        v1 = region.yMax() / natural->y;
    }
    const float f = image.type == Image::Type::Filled ? image.fillAmount() : 1.0f;
    if (f <= 0.0f) return;
    const auto toScreen = [&](float s, float t) {
        return e.toScreen.Map({r.x + s * r.width, r.y + t * r.height});
    };
    const auto uvAt = [&](float s, float t) { return Vector2{u0 + s * (u1 - u0), v1 - t * (v1 - v0)}; };

    if (image.type == Image::Type::Simple) {
        const Vector2 corners[4] = {toScreen(0, 0), toScreen(1, 0), toScreen(1, 1), toScreen(0, 1)};
        TiledQuad(texture, corners, u0, v0, u1, v1, image.textureScale, color);
        return;
    }
    if (f >= 1.0f || image.fillMethod != Image::FillMethod::Radial360) {
        // A linear fill is the quad cut to the filled share, from the origin side.
        float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
        if (f < 1.0f) {
            // A quarter filled from the right draws s from 0.75 to 1, from the left 0 to 0.25. A
            // fill that is not horizontal is treated as vertical.
            if (image.fillMethod == Image::FillMethod::Horizontal) {
                if (image.fillOrigin == Image::FillOrigin::Right)
                    s0 = 1 - f;
                else
                    s1 = f;
            } else {
                if (image.fillOrigin == Image::FillOrigin::Top)
                    t0 = 1 - f;
                else
                    t1 = f;
            }
        }
        const Vector2 corners[4] = {toScreen(s0, t0), toScreen(s1, t0), toScreen(s1, t1), toScreen(s0, t1)};
        // Quad wants the picture's top-left and bottom-right, so the upper edge t1 is paired with
        // s0. Cutting the texture with the quad keeps the picture from being squeezed.
        const Vector2 a = uvAt(s0, t1), b = uvAt(s1, t0);
        Quad(texture, corners, a.x, a.y, b.x, b.y, color);
        return;
    }

    // Radial: a fan from the centre sweeping f × 360° from the origin side, corners included so
    // that the square's edges stay straight.
    float start = 0.0f;
    switch (image.fillOrigin) {
        case Image::FillOrigin::Bottom:
            start = -kPi / 2;
            break;
        case Image::FillOrigin::Right:
            start = 0.0f;
            break;
        case Image::FillOrigin::Top:
            start = kPi / 2;
            break;
        case Image::FillOrigin::Left:
            start = kPi;
            break;
    }
    // Angles are counted in radians from the start as positive offsets, and dir turns them the
    // right way: y runs up here, so clockwise is negative.
    const float sweep = f * 2 * kPi;
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    std::vector<float> steps{0.0f, sweep};
    for (int k = 1; k < 24; ++k) {
        if (k * kPi / 12 < sweep) steps.push_back(k * kPi / 12);
    }
    for (int k = 0; k < 8; ++k) {
        // Offsets from the start at which the sweep meets a corner of the square.
        float off = dir * (kPi / 4 + k * kPi / 2 - start);
        // fmod keeps the sign of its argument, so 2π is added and the remainder taken again to
        // land in 0 up to 2π. From the top, clockwise, the top-right corner comes out at 45
        // degrees.
        off = std::fmod(std::fmod(off, 2 * kPi) + 2 * kPi, 2 * kPi);
        if (off > 0.0f && off < sweep) steps.push_back(off);
    }
    // The fan needs its rim points in sweep order. Equal offsets are harmless, as they give a
    // triangle without area.
    std::sort(steps.begin(), steps.end());
    const SDL_Color col = ToSdl(color);
    std::vector<SDL_Vertex> vertices{Vertex(toScreen(0.5f, 0.5f), uvAt(0.5f, 0.5f), col)};
    for (float off : steps) {
        const Vector2 p = SquareEdge(start + dir * off);
        vertices.push_back(Vertex(toScreen(p.x, p.y), uvAt(p.x, p.y), col));
    }
    std::vector<int> indices;
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Turns a label into a request in screen pixels. Measuring and rendering both go through here, so
// the measured block and the drawn one wrap at the same width.
TextPainter::Request Renderer::Impl::TextRequest(const UiElement& e, const Text& text, float fontSize) const {
    TextPainter::Request request;
    request.markup = text.text;
    request.richText = text.richText;
    request.font = text.font;
    request.pixelSize = fontSize * e.canvasScale;
    request.baseColor = text.DrawColor();
    request.maxWidth = text.wrap ? e.localRect.width * e.canvasScale : 0.0f;
    request.alignment = text.alignment;
    request.lineSpacing = text.lineSpacing;
    return request;
}

// Picks the size a label is shown at and keeps it until one of the inputs in the key changes. It
// starts at the scaled size and steps down to the label's own size while the text overflows, and
// stops there even if that does not fit. Entries of an unordered_map stay put, so the returned
// reference holds until the entry is erased.
const Renderer::Impl::TextFit& Renderer::Impl::FitText(const UiElement& e, const Text& text) {
    const Rect& r = e.localRect;
    const std::string fitKey = text.text + '\x1f' + text.font + '\x1f' + std::to_string(text.fontSize) +
                               '\x1f' + std::to_string(textScale) + '/' + std::to_string(largestText) +
                               '\x1f' + std::to_string(r.width) + 'x' + std::to_string(r.height) + '\x1f' +
                               std::to_string(e.canvasScale) + '\x1f' + std::to_string(text.lineSpacing) +
                               (text.wrap ? "w" : "n") + (text.richText ? "r" : "p") +
                               (text.clipToRect ? "c" : "o");
    TextTexture& cached = texts[&text];
    if (cached.fitKey == fitKey) return cached.fit;
    const auto measure = [&](float fontSize) {
        TextFit fit{fontSize};
        if (const auto block = painter->Measure(TextRequest(e, text, fontSize))) {
            fit.width = block->width / e.canvasScale;
            fit.height = block->height / e.canvasScale;
        }
        // Glyphs are whole pixels, so a pixel past the edge is rounding. A clipped label scrolls
        // sideways by design; only its height has to fit.
        const float pixel = 1.0f / e.canvasScale;
        const float lineRoom = kLineRoom * fontSize;
        // At size 40 a block may be 8 units taller than its rectangle before it counts.
        fit.overflows = (!text.clipToRect && fit.width > r.width + pixel) || fit.height > r.height + lineRoom;
        return fit;
    };
    const float normal = text.fontSize;
    // Growing respects the bound, but a label already larger than the bound keeps its own size:
    // with scale 1.5 and a bound of 50, a 40 becomes 50 and a 60 stays 60.
    const float large =
        largestText > 0.0f ? std::max(normal, std::min(normal * textScale, largestText)) : normal * textScale;
    TextFit fit = measure(large);
    // From 52 down to a normal 40 the tries are 50, 48, 46, 44, 42 and 40; the sixth is the
    // label's own size.
    for (int step = 1; fit.overflows && large > normal && step <= kFitSteps; ++step)
        fit = measure(large + (normal - large) * static_cast<float>(step) / kFitSteps);
    cached.fitKey = fitKey;
    cached.fit = fit;
    return cached.fit;
}

// Draws a label from its cached texture, rendering it again when the key changed. The fit comes
// first, because the key and the request are built from it.
void Renderer::Impl::DrawText(const UiElement& e, const Text& text) {
    const Color color = text.DrawColor();
    if (color.a <= 0.0f || text.text.empty()) return;
    const TextFit& fit = FitText(e, text);
    const TextPainter::Request request = TextRequest(e, text, fit.fontSize);
    const SDL_Color rgb = ToSdl(color);
    TextTexture& cached = texts[&text];
    // Colour is part of the key since it is drawn into the texture. Alpha is left out and applied
    // while copying, so a fading label is not rendered anew each frame.
    const std::string key = cached.fitKey + '\x1f' + std::to_string(static_cast<int>(request.alignment)) +
                            '\x1f' + std::to_string(rgb.r) + ',' + std::to_string(rgb.g) + ',' +
                            std::to_string(rgb.b);
    if (cached.key != key) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
        // Stored before rendering, so a failed attempt is not repeated frame after frame but waits
        // for a change of key.
        cached.key = key;
        cached.texture = nullptr;
        cached.width = cached.height = 0;
        if (SDL_Surface* s = painter->Render(request)) {
            cached.texture = SDL_CreateTextureFromSurface(renderer, s);
            cached.width = s->w;
            cached.height = s->h;
            SDL_FreeSurface(s);
            if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (!cached.texture) return;
    const Rect& r = e.localRect;
    const float bw = cached.width / e.canvasScale, bh = cached.height / e.canvasScale;
    // Alignment counts row by row from the top-left: 5 gives column 2 and row 1, the right side of
    // the middle row.
    const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    // A clipped text wider than its box starts at the left edge whatever its alignment, so that
    // scrollX counts from the start of the text.
    const bool overflows = text.clipToRect && bw > r.width;
    const float x = (overflows || column == 0 ? r.x
                     : column == 1            ? r.center().x - bw * 0.5f
                                              : r.xMax() - bw) -
                    (text.clipToRect ? text.scrollX : 0.0f);
    const float y = row == 0 ? r.yMax() - bh : row == 1 ? r.center().y - bh * 0.5f : r.y;
    const Affine2D& m = e.toScreen;
    // True when the element is scaled by the canvas alone. The vertical entry is compared with the
    // negative scale because the canvas runs up and the screen down.
    const bool upright = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f &&
                         std::fabs(m.a - e.canvasScale) < 1e-4f && std::fabs(m.d + e.canvasScale) < 1e-4f;
    if (text.clipToRect) SetClip(e, true);
    if (upright) {
        // Pixel-aligned copy: glyphs stay as sharp as the font rasteriser made them.
        const Vector2 topLeft = m.Map({x, y + bh});
        const SDL_Rect dst{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                           cached.width, cached.height};
        SDL_SetTextureAlphaMod(cached.texture, ToSdl(color).a);
        SDL_SetTextureColorMod(cached.texture, 255, 255, 255);
        SDL_RenderCopy(renderer, cached.texture, nullptr, &dst);
    } else {
        const Vector2 corners[4] = {m.Map({x, y}), m.Map({x + bw, y}), m.Map({x + bw, y + bh}),
                                    m.Map({x, y + bh})};
        SDL_SetTextureAlphaMod(cached.texture, 255);
        // White, because the glyph colours are in the texture already; just the alpha is new.
        Quad(cached.texture, corners, 0, 0, 1, 1, Color{1, 1, 1, color.a});
    }
    if (text.clipToRect) SetClip(e, false);
}

void Renderer::Impl::SetClip(const UiElement& e, bool own) {
    std::optional<Rect> clip = e.clip;
    if (own) {
        const Rect b = UiLayout::ScreenBounds(e);
        if (clip) {
            const float x0 = std::max(clip->x, b.x), y0 = std::max(clip->y, b.y);
            const float x1 = std::min(clip->xMax(), b.xMax()), y1 = std::min(clip->yMax(), b.yMax());
            clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        } else {
            clip = b;
        }
    }
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // Rounded outwards, so a pixel the clip covers in part is still drawn: 10.4 to 20.2 becomes 10
    // to 21.
    const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // SDL reads an empty clip rectangle as no clip at all: clip to one pixel off the frame instead.
    const SDL_Rect nothing{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer, r.w > 0 && r.h > 0 ? &r : &nothing);
}

void Renderer::Impl::DrawFocusRing(const UiElement& e) {
    const Rect r = e.localRect;
    // Canvas units: a thick bright yellow band between dark blue edges, which shows on light and
    // dark art alike; it breathes outwards a little so a child's eye finds it.
    const float breath = 3.0f * (0.5f + 0.5f * std::sin(engine->time().unscaledTime() * 5.0f));
    // The gap to the control swings between 8 and 11 units about every 1.26 seconds. At 8 the
    // bands lie 26 to 22, 22 to 12 and 12 to 8 units out, touching without overlap.
    const float pad = 8.0f + breath, edge = 4.0f, bright = 10.0f;
    // One frame of four bars whose outer edge lies `out` from the control and whose width runs
    // inwards. The upright bars stop short of the level ones, so the corners are not drawn twice.
    const auto band = [&](float out, float width, Color c) {
        const float x0 = r.x - out, y0 = r.y - out, x1 = r.xMax() + out, y1 = r.yMax() + out;
        const Rect sides[4] = {{x0, y0, x1 - x0, width},
                               {x0, y1 - width, x1 - x0, width},
                               {x0, y0 + width, width, y1 - y0 - 2 * width},
                               {x1 - width, y0 + width, width, y1 - y0 - 2 * width}};
        for (const Rect& s : sides) {
            const Vector2 corners[4] = {e.toScreen.Map({s.x, s.y}), e.toScreen.Map({s.xMax(), s.y}),
                                        e.toScreen.Map({s.xMax(), s.yMax()}),
                                        e.toScreen.Map({s.x, s.yMax()})};
            Quad(nullptr, corners, 0, 0, 1, 1, c);
        }
    };
    band(pad + bright + 2 * edge, edge, Color::FromBytes(21, 48, 120));
    band(pad + bright + edge, bright, Color::FromBytes(255, 214, 10));
    band(pad + edge, edge, Color::FromBytes(21, 48, 120));
}

// Draws the selection and caret of a focused field over its label. The text's left edge and row
// are worked out as in DrawText, and have to follow it if that placement changes, or the caret
// would drift from the glyphs.
void Renderer::Impl::DrawCaret(const UiElement& e, const InputField& field, const Text& text) {
    const std::string shown = field.DisplayText();
    const float fontSize = FitText(e, text).fontSize;
    const float px = fontSize * e.canvasScale;
    // Width of the first characters of the shown text. Positions count code points, and the text
    // is UTF-8, so they are turned into byte offsets before cutting.
    const auto width = [&](int codePoints) {
        return painter->Measure(text.font, px,
                                std::string_view(shown).substr(0, Utf8::ByteOffset(shown, codePoints))) /
               e.canvasScale;
    };
    const Rect& r = e.localRect;
    const float full = width(static_cast<int>(Utf8::Length(shown)));
    const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    const bool overflows = text.clipToRect && full > r.width;
    const float x0 = (overflows || column == 0 ? r.x
                      : column == 1            ? r.center().x - full * 0.5f
                                               : r.xMax() - full) -
                     (text.clipToRect ? text.scrollX : 0.0f);
    const float h = fontSize * 1.2f;
    const float y0 = row == 0 ? r.yMax() - h : row == 1 ? r.center().y - h * 0.5f : r.y;
    const float xa = x0 + width(field.selectionAnchor()), xc = x0 + width(field.caretPosition());
    const auto box = [&](float a, float b, Color c) {
        const Vector2 corners[4] = {e.toScreen.Map({a, y0}), e.toScreen.Map({b, y0}),
                                    e.toScreen.Map({b, y0 + h}), e.toScreen.Map({a, y0 + h})};
        Quad(nullptr, corners, 0, 0, 1, 1, c);
    };
    // The anchor can lie on either side of the caret, hence min and max. Equal positions mean
    // nothing is selected.
    if (xa != xc) box(std::min(xa, xc), std::max(xa, xc), Color{0.66f, 0.81f, 1.0f, 0.5f});
    // Blinks on unscaled time so that a paused game still shows where typing goes.
    if (std::fmod(engine->time().unscaledTime(), 1.0f) < 0.5f) {
        box(xc, xc + 2.0f / e.canvasScale, Color{text.color.r, text.color.g, text.color.b, 1.0f});
    }
}

// Paints the elements in the order the layout gives them, then the carets, then the focus ring, so
// that later elements cannot cover where typing or the focus is.
void Renderer::Impl::DrawUi(Vector2 screen) {
    const std::vector<UiElement> elements = UiLayout::Build(*engine, screen);
    // Points into elements, which has to stay unchanged while this map is in use.
    std::unordered_map<const GameObject*, const UiElement*> byObject;
    for (const UiElement& e : elements) {
        byObject[e.object] = &e;
        if (e.clip) {
            const SDL_Rect clip{
                static_cast<int>(std::floor(e.clip->x)), static_cast<int>(std::floor(e.clip->y)),
                static_cast<int>(std::ceil(e.clip->width)), static_cast<int>(std::ceil(e.clip->height))};
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        for (const auto& c : e.object->components()) {
            if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                DrawImage(e, *image);
            } else if (const auto* label = dynamic_cast<const Text*>(c.get())) {
                DrawText(e, *label);
            }
        }
    }
    for (const UiElement& e : elements) {
        const InputField* field = e.object->GetComponent<InputField>();
        if (!field || !field->isFocused()) continue;
        const Text* label = field->textComponent.Get();
        if (!label) continue;
        // The caret is drawn in the label's rectangle, not the field's; a label that is not laid
        // out gets none.
        auto it = byObject.find(&label->gameObject());
        if (it == byObject.end()) continue;
        SetClip(*it->second, label->clipToRect);
        DrawCaret(*it->second, *field, *label);
    }
    // The focus: a ring around what the keyboard chose, and around the field being typed into.
    if (const EventSystem* events = engine->FindObjectOfType<EventSystem>()) {
        GameObject* selected = events->selectedGameObject();
        auto it = selected ? byObject.find(selected) : byObject.end();
        const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
        if (it != byObject.end() && (events->focusVisible() || (field && field->isFocused()))) {
            // Whole even round a control at the edge of a scroll list's view: it must be seen.
            SDL_RenderSetClipRect(renderer, nullptr);
            DrawFocusRing(*it->second);
        }
    }
    // World sprites and the loading veil set no clip of their own, so none may be left for the
    // next frame.
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Paints one frame without presenting it, so the window, the loading frame and screenshots can
// share it. Without a camera the background is black and the interface alone is drawn.
void Renderer::Impl::Draw() {
    if (!renderer) return;
    const Vector2 screen = Size();
    const Camera* camera = Camera::Main(*engine);
    const SDL_Color bg = ToSdl(camera ? camera->backgroundColor : Color::Black());
    // The clear replaces what is there; blending goes on afterwards for the translucent shapes,
    // and untextured ones take this setting from the renderer.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (camera) {
        DrawWorld(*camera, screen);
        DrawFog(*camera);
    }
    DrawUi(screen);
}

void Renderer::Impl::PresentLoadingFrame() {
    Draw();
    const Vector2 screen = Size();
    // Ink over the last picture: the child sees the screen they tapped wait, not a black flash.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // An alpha of 190 out of 255 hides about three quarters of what lies below.
    SDL_SetRenderDrawColor(renderer, 0x2B, 0x2D, 0x42, 190);
    SDL_RenderFillRect(renderer, nullptr);
    // Sizes in units of the 1920×1080 reference screen, like the canvases.
    const float unit = std::min(screen.x / 1920.0f, screen.y / 1080.0f);
    const float side = 200.0f * unit;
    const TextureCache::Entry* spinner =
        options.loadingArt.empty() ? nullptr : textures->Get(options.loadingArt, side, side);
    if (spinner) {
        // In reference units the art reaches from 160 above the middle to 40 below it, and the
        // caption starts at 80 below, so they do not touch.
        const SDL_FRect dst{screen.x * 0.5f - side * 0.5f, screen.y * 0.5f - side * 0.8f, side, side};
        SDL_RenderCopyF(renderer, spinner->texture, nullptr, &dst);
    }
    TextPainter::Request request;
    request.markup = options.loadingText;
    request.richText = false;
    request.font = Text::kTitleFont;
    request.pixelSize = 64.0f * unit;
    request.alignment = TextAnchor::MiddleCenter;
    if (SDL_Surface* label = options.loadingText.empty() ? nullptr : painter->Render(request)) {
        if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, label)) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            const SDL_Rect dst{static_cast<int>(std::lround(screen.x * 0.5f - label->w * 0.5f)),
                               static_cast<int>(std::lround(screen.y * 0.5f + side * 0.4f)), label->w,
                               label->h};
            SDL_RenderCopy(renderer, texture, nullptr, &dst);
            SDL_DestroyTexture(texture);
        }
        SDL_FreeSurface(label);
    }
    SDL_RenderPresent(renderer);
    ++loadingFrames;
}

// Opens the target and builds the caches on it. A failed window falls back to memory; if that
// fails too, renderer, caches and painter stay null, which the drawing and measuring methods check
// for.
Renderer::Renderer(Engine& engine, Options options) : impl_(std::make_unique<Impl>()) {
    impl_->engine = &engine;
    impl_->options = std::move(options);
    if (TTF_Init() == 0) {
        impl_->ttfStarted = true;
    } else {
        Log::Error(std::string("cannot start the font rasteriser: ") + TTF_GetError());
    }
    IMG_Init(IMG_INIT_PNG);
    bool open = false;
    if (!impl_->options.headless) open = impl_->OpenWindow();
    if (!open) open = impl_->OpenMemory();
    if (!open) return;
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    impl_->textures = std::make_unique<TextureCache>(impl_->renderer);
    impl_->fonts = std::make_unique<FontCache>();
    impl_->painter = std::make_unique<TextPainter>(*impl_->fonts);
}

// Order matters: textures go before their renderer, the painter before the fonts it refers to,
// fonts before TTF_Quit, and the renderer before the window or surface it draws into.
Renderer::~Renderer() {
    impl_->DropTextures();
    impl_->painter.reset();
    impl_->fonts.reset();
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
    if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (impl_->ttfStarted) TTF_Quit();
}

bool Renderer::headless() const { return impl_->window == nullptr; }

Vector2 Renderer::screenSize() const { return impl_->Size(); }

// Gives layout code a usable size even without a renderer, or with one that has no target: 1920 by
// 1080, the reference screen.
Vector2 Renderer::ScreenSize(const Engine& engine) {
    if (const Renderer* r = engine.GetSystem<Renderer>()) {
        const Vector2 s = r->screenSize();
        if (s.x > 0 && s.y > 0) return s;
    }
    return {1920.0f, 1080.0f};
}

// A list without "Default" gets it at the front, behind the other layers, so LayerIndex has a
// place for unknown names.
void Renderer::SetSortingLayers(std::vector<std::string> layers) {
    if (std::find(layers.begin(), layers.end(), "Default") == layers.end())
        layers.insert(layers.begin(), "Default");
    impl_->sortingLayers = std::move(layers);
}

// Switches in one of two ways: by asking SDL, or by laying a borderless window over the display
// where no window manager runs. Returns true when nothing has to change and false without a
// window.
bool Renderer::SetFullscreen(bool on) {
    if (!impl_->window) return false;
    if (on == fullscreen()) return true;
    // Read before the switch, while windowedSize still gives the real window size.
    if (on) impl_->sizeBeforeFullscreen = windowedSize();
    SDL_Window* window = impl_->window;
    const int w = static_cast<int>(impl_->sizeBeforeFullscreen.x),
              h = static_cast<int>(impl_->sizeBeforeFullscreen.y);
    // Reached with `on` false: a covering window counts as fullscreen, so a request to switch on
    // has returned already.
    if (impl_->coveringDisplay) {
        impl_->coveringDisplay = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, w, h);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return true;
    }
    SDL_Rect display{};
    // The display index can come back as a negative error value, which max turns into the first
    // display. If its bounds cannot be read, the ordinary request below is made.
    if (on && !WindowManagerCheck::Runs(window) &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) == 0) {
        // Nobody would grant the fullscreen request: the window would keep its size while the driver
        // reported the display's, and the picture laid out for the display would be cut. A window
        // without a border, moved and sized over the display, is given at once; the size the window
        // really gets comes back through its events like any resize.
        impl_->coveringDisplay = true;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        return true;
    }
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("cannot change fullscreen: ") + SDL_GetError());
        return false;
    }
    // Not every video driver gives the window its old size back.
    if (!on) SDL_SetWindowSize(window, w, h);
    return true;
}

bool Renderer::fullscreen() const {
    return impl_->window &&
           (impl_->coveringDisplay || (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0);
}

// Sets the windowed or in-memory size; sizes below 1 are refused. A window leaves fullscreen
// first, so the new size applies to it and not to the covering one.
bool Renderer::Resize(int width, int height) {
    if (width < 1 || height < 1) return false;
    if (impl_->window) {
        if (!SetFullscreen(false)) return false;
        SDL_SetWindowSize(impl_->window, width, height);
        return true;
    }
    if (!impl_->surface) return false;
    // A software renderer draws into one surface of fixed size: a new size is a new renderer, and
    // textures belong to the renderer that made them.
    impl_->DropTextures();
    SDL_DestroyRenderer(impl_->renderer);
    impl_->renderer = nullptr;
    SDL_FreeSurface(impl_->surface);
    impl_->surface = nullptr;
    impl_->options.width = width;
    impl_->options.height = height;
    if (!impl_->OpenMemory()) return false;
    // A fresh renderer starts without blending and with no textures; fonts and painter are kept,
    // since they do not depend on it.
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    impl_->textures = std::make_unique<TextureCache>(impl_->renderer);
    return true;
}

// While fullscreen the stored size is given, which is what the window goes back to. In memory it
// is the frame size.
Vector2 Renderer::windowedSize() const {
    if (!impl_->window) return screenSize();
    if (fullscreen()) return impl_->sizeBeforeFullscreen;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Finishes one frame. In memory the drawing is skipped unless asked for, but the frame still
// counts, and a scene's loading time ends here with its first frame.
void Renderer::Render(Engine&) {
    if (!impl_->renderer) return;
    if (impl_->window || impl_->options.drawUnseenFrames) impl_->Draw();
    if (impl_->window) SDL_RenderPresent(impl_->renderer);
    ++impl_->frames;
    if (!impl_->loadingScene.empty()) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - impl_->loadStarted;
        impl_->loadSeconds[impl_->loadingScene] = took.count();
        impl_->loadingScene.clear();
    }
}

void Renderer::BeforeSceneBuild(Engine&, const std::string& scene) {
    // Nobody sees a frame in memory, and screenshots show scenes, never the loading frame.
    if (!impl_->window || !impl_->renderer) return;
    const auto last = impl_->loadSeconds.find(scene);
    // A scene not timed yet gets the loading frame. One that took 0.1 seconds last time does not,
    // one that took 0.4 does; the latest time decides, as Render overwrites the entry.
    if (last == impl_->loadSeconds.end() || last->second > kMomentSeconds) impl_->PresentLoadingFrame();
    impl_->loadingScene = scene;
    // Started after the loading frame is shown, so its drawing does not add to the measured time.
    impl_->loadStarted = std::chrono::steady_clock::now();
}

// Frees a removed label's texture and forgets its entry. Entries are keyed by address, and a new
// label made at the same address would otherwise find the old one's fit and texture.
void Renderer::OnComponentRemoved(Component& component) {
    if (const auto* text = dynamic_cast<const Text*>(&component)) {
        auto it = impl_->texts.find(text);
        if (it == impl_->texts.end()) return;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        impl_->texts.erase(it);
    }
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    if (!impl_->renderer) {
        Log::Error("no renderer for a screenshot");
        return false;
    }
    // The back buffer is undefined after a present, so the frame is drawn again to be read back.
    impl_->Draw();
    const Vector2 size = impl_->Size();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y),
                                                       24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        Log::Error(std::string("cannot make a screenshot surface: ") + SDL_GetError());
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (!ok) Log::Error(std::string("cannot read the frame: ") + SDL_GetError());
    if (ok) {
        std::error_code ec;
        // An error here is not acted on at once: without the folder the save below fails, and this
        // message is the one logged.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        // Written beside the target and renamed when complete, so a failed write leaves an older
        // screenshot of that name as it was.
        const std::filesystem::path partial = file.string() + ".part";
        ok = IMG_SavePNG(shot, partial.c_str()) == 0;
        if (ok) {
            std::filesystem::rename(partial, file, ec);
            ok = !ec;
        }
        if (!ok)
            Log::Error("cannot write the screenshot " + file.string() + ": " +
                       (ec ? ec.message() : IMG_GetError()));
    }
    SDL_FreeSurface(shot);
    if (ok) Log::Info("screenshot written to " + file.string());
    return ok;
}

// Where an object is seen, in screen pixels. Interface elements are looked up in a fresh layout;
// other objects need a sprite and a main camera. Gives nothing for an inactive object or one
// without either.
std::optional<Rect> Renderer::ScreenRectOf(GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    const Vector2 screen = screenSize();
    for (const UiElement& e : UiLayout::Build(*impl_->engine, screen)) {
        if (e.object == &object) return UiLayout::ScreenBounds(e);
    }
    const SpriteRenderer* s = object.GetComponent<SpriteRenderer>();
    const Camera* camera = Camera::Main(*impl_->engine);
    if (!s || !camera || s->sprite.empty()) return std::nullopt;
    const auto natural = NaturalSize(s->sprite);
    if (!natural) return std::nullopt;
    const float w = natural->x / s->sprite.pixelsPerUnit, h = natural->y / s->sprite.pixelsPerUnit;
    const float x0 = -s->sprite.pivot.x * w, y0 = -s->sprite.pivot.y * h;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // Four corners are needed because a rotated sprite's extremes can lie at different ones; the
    // result is the upright box around them.
    for (Vector2 local :
         {Vector2{x0, y0}, Vector2{x0 + w, y0}, Vector2{x0 + w, y0 + h}, Vector2{x0, y0 + h}}) {
        const Vector2 p = camera->WorldToScreenPoint(object.transform().TransformPoint(local), screen);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

// A region answers by itself, without looking at the picture; otherwise the cache is asked, and
// there is none when no target could be opened.
std::optional<Vector2> Renderer::NaturalSize(const Sprite& sprite) {
    if (sprite.region) return sprite.region->size();
    if (!impl_->textures) return std::nullopt;
    return impl_->textures->NaturalSize(sprite.path);
}

float Renderer::MeasureText(const std::string& font, float fontSize, const std::string& text) const {
    return impl_->painter ? impl_->painter->Measure(font, fontSize, text) : 0.0f;
}

// Scale works upwards: a value below 1 counts as 1, and a negative bound as 0, which means none.
// Both are part of the fit key, so labels are fitted again at their next draw.
void Renderer::SetTextScale(float scale, float largest) {
    impl_->textScale = std::max(scale, 1.0f);
    impl_->largestText = std::max(largest, 0.0f);
}

float Renderer::textScale() const { return impl_->textScale; }

// The size of the last fit, or for a label not fitted yet the size FitText would try first, before
// it shrinks anything.
float Renderer::ShownFontSize(const Text& text) const {
    const auto it = impl_->texts.find(&text);
    if (it != impl_->texts.end() && !it->second.fitKey.empty()) return it->second.fit.fontSize;
    const float large = text.fontSize * impl_->textScale;
    return impl_->largestText > 0.0f ? std::max(text.fontSize, std::min(large, impl_->largestText)) : large;
}

// Looks through the labels as they would be drawn and reports those that overflow, stick out of
// the screen or cross another label or control. A first pass collects boxes with their drawing
// order, a second compares them. FitText is shared with drawing, so the sizes checked are the ones
// shown.
Renderer::TextCheck Renderer::CheckTexts() {
    TextCheck out;
    if (!impl_->painter) return out;
    struct Drawn {
        GameObject* object;
        std::size_t order;
        std::string text;
        Rect box;
    };
    std::vector<Drawn> drawn;
    // Pictures that hide what was drawn before them (a pop-up's frame, its dimmed backdrop).
    std::vector<std::pair<std::size_t, Rect>> covers;
    // Controls, for labels that lie over or under a control that is not theirs.
    std::vector<Drawn> controls;
    // Screen pixels a label may touch another one, or the screen's edge, by: anti-aliased glyph edges.
    constexpr float kTouch = 2.0f;
    const std::vector<UiElement> elements = UiLayout::Build(*impl_->engine, screenSize());
    // The place in the list is the drawing order: a higher number lies on top.
    for (std::size_t order = 0; order < elements.size(); ++order) {
        const UiElement& e = elements[order];
        for (const auto& c : e.object->components()) {
            // A control without a picture of its own (a hit area over another) hides nothing.
            const Image* picture = e.object->GetComponent<Image>();
            if (dynamic_cast<const Selectable*>(c.get()) && c->isActiveAndEnabled() &&
                (!picture || picture->DrawColor().a > 0.0f))
                controls.push_back({e.object, order, std::string(), UiLayout::ScreenBounds(e)});
            if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                if (image->isActiveAndEnabled() && image->DrawColor().a >= 0.5f)
                    covers.emplace_back(order, UiLayout::ScreenBounds(e));
                continue;
            }
            const auto* text = dynamic_cast<const Text*>(c.get());
            if (!text || c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
            if (text->text.empty() || text->DrawColor().a <= 0.0f) continue;
            const Impl::TextFit& fit = impl_->FitText(e, *text);
            ++out.checked;
            if (fit.fontSize > text->fontSize) ++out.grown;
            const std::string plain = RichText::PlainText(text->text);
            if (fit.overflows)
                out.overflowing.push_back(
                    {e.object, plain, e.localRect.size(), {fit.width, fit.height}, fit.fontSize});
            // Where the lines are drawn, as DrawText places them, less the room of the line boxes.
            const Rect& r = e.localRect;
            const int column = static_cast<int>(text->alignment) % 3,
                      row = static_cast<int>(text->alignment) / 3;
            const float w = text->clipToRect ? std::min(fit.width, r.width) : fit.width;
            const float x = column == 0 || text->clipToRect ? r.x
                            : column == 1                   ? r.center().x - w * 0.5f
                                                            : r.xMax() - w;
            const float y = row == 0   ? r.yMax() - fit.height
                            : row == 1 ? r.center().y - fit.height * 0.5f
                                       : r.y;
            // At size 40 and a height of 48 this takes min(4, 12) = 4 from top and bottom; the
            // quarter keeps a low block from vanishing.
            const float room = std::min(kLineRoom * fit.fontSize * 0.5f, fit.height * 0.25f);
            Rect box =
                Bounds({e.toScreen.Map({x, y + room}), e.toScreen.Map({x + w, y + fit.height - room})});
            // Cut to the scroll view first, so text hidden by a mask is not reported as off the
            // screen.
            if (e.clip) box = Intersection(box, *e.clip);
            const Rect screen{0.0f, 0.0f, screenSize().x, screenSize().y};
            // A box 100 wide starting at x = -10 shows 90, less than 98, and is reported; one
            // starting at -1 shows 99 and is not.
            const Rect seen = Intersection(box, screen);
            // A panel parked wholly outside the screen is hidden, not cut.
            if (seen.width > 0.0f && seen.height > 0.0f &&
                (seen.width < box.width - kTouch || seen.height < box.height - kTouch))
                out.offscreen.push_back(e.object);
            if (box.width > 0.0f && box.height > 0.0f) drawn.push_back({e.object, order, plain, box});
        }
    }
    // Two things drawn over each other, unless a picture drawn between them hides where they cross (a
    // pop-up over the screen, a bubble over a title).
    const auto crossing = [&](const Drawn& a, const Drawn& b) {
        const Rect both = Intersection(a.box, b.box);
        if (both.width <= kTouch || both.height <= kTouch) return false;
        const std::size_t low = std::min(a.order, b.order), high = std::max(a.order, b.order);
        return std::none_of(covers.begin(), covers.end(), [&](const std::pair<std::size_t, Rect>& cover) {
            const Rect& r = cover.second;
            // The cover must lie strictly between the two in drawing order and contain the whole
            // crossing. With a title at 3, a pop-up frame at 7 and its text at 9, the frame hides
            // the title; a frame at 2 would not.
            return cover.first > low && cover.first < high && r.x <= both.x && r.y <= both.y &&
                   r.xMax() >= both.xMax() && r.yMax() >= both.yMax();
        });
    };
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // A shadow under its own text is meant.
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            if (drawn[i].text != drawn[j].text && crossing(drawn[i], drawn[j]))
                out.overlapping.push_back({drawn[i].object, drawn[j].object});
        }
        // A control's own caption lies on it.
        const Transform& label = drawn[i].object->transform();
        for (const Drawn& control : controls) {
            if (label.IsChildOf(control.object->transform()) || drawn[i].object == control.object) continue;
            if (crossing(drawn[i], control)) out.overlapping.push_back({drawn[i].object, control.object});
        }
    }
    return out;
}

// Says yes when there is no painter to ask, so a missing renderer is not reported as missing
// characters.
bool Renderer::CanDraw(const std::string& font, char32_t character) const {
    return !impl_->painter || impl_->painter->HasGlyph(font, character);
}

// Counts pictures in the cache; textures of labels are kept elsewhere and not included.
std::size_t Renderer::textureCount() const { return impl_->textures ? impl_->textures->size() : 0; }

std::uint64_t Renderer::framesDrawn() const { return impl_->frames; }

std::uint64_t Renderer::loadingFramesShown() const { return impl_->loadingFrames; }

}  // namespace paso
