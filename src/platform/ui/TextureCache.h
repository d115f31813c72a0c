#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/Vector2.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace paso {

// Textures of the renderer keyed by image path and rasterised size. PNGs load once; SVGs are
// rasterised at the size the screen needs, in steps of a quarter octave so that a zooming camera
// does not rasterise every frame. Internal to the renderer.
class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for drawing the image `wantWidth` × `wantHeight` pixels large; null when the
    // file cannot be loaded (logged once per path).
    const Entry* Get(const std::string& path, float wantWidth, float wantHeight);
    std::optional<Vector2> NaturalSize(const std::string& path);
    std::size_t size() const { return textures_.size(); }

private:
    const Entry* Load(const std::string& path, int step);

    SDL_Renderer* renderer_;
    // (path, size step); step 0 is the natural size.
    std::map<std::tuple<std::string, int>, Entry> textures_;
    std::map<std::string, Vector2> natural_;
    std::set<std::string> failed_;
};

}  // namespace paso
