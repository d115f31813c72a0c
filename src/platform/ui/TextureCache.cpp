/*
 * Loads pictures as textures that the cache owns and lends out by pointer. Get loads the natural
 * size first, because that tells how far an SVG must be scaled, and then asks Load for the
 * matching step. Textures live until the destructor, which must run before the SDL renderer is
 * destroyed, since that frees its textures too.
 */
#include "platform/ui/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Files.h"
#include "platform/Log.h"

namespace paso {

namespace {

constexpr int kMaximumSide = 4096;

bool IsSvg(const std::string& path) {
    return path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
}

const TextureCache::Entry* TextureCache::Load(const std::string& path, int step) {
    const auto key = std::make_tuple(path, step);
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;
    // Looked up after the cache, so sizes already made are still served when another size of the
    // same path has failed.
    if (failed_.count(path)) return nullptr;

    const std::string file = (Files::AssetsFolder() / path).string();
    SDL_Surface* surface = nullptr;
    if (step != 0 && IsSvg(path)) {
        // Needs an earlier successful load at step 0, which Get ensures; otherwise at() throws.
        const Vector2 natural = natural_.at(path);
        // Four steps double the size: step 6 gives 2^1.5, about 2.83, so a side of 100 becomes
        // 283.
        const float scale = std::exp2(step / 4.0f);
        const int w = std::clamp(static_cast<int>(std::ceil(natural.x * scale)), 1, kMaximumSide);
        const int h = std::clamp(static_cast<int>(std::ceil(natural.y * scale)), 1, kMaximumSide);
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.c_str());
    }
    if (!surface) {
        Log::Error("cannot load image " + path + ": " + IMG_GetError());
        failed_.insert(path);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("cannot make a texture of " + path + ": " + SDL_GetError());
        failed_.insert(path);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (step == 0) natural_[path] = {static_cast<float>(w), static_cast<float>(h)};
    // Map elements do not move when others are added, so pointers handed out earlier stay valid.
    return &(textures_[key] = Entry{texture, w, h});
}

std::optional<Vector2> TextureCache::NaturalSize(const std::string& path) {
    if (!Load(path, 0)) return std::nullopt;
    return natural_.at(path);
}

const TextureCache::Entry* TextureCache::Get(const std::string& path, float wantWidth, float wantHeight) {
    const Entry* natural = Load(path, 0);
    if (!natural || !IsSvg(path)) return natural;
    const Vector2 size = natural_.at(path);
    // The larger ratio is used so that the raster covers both wanted sides.
    const float scale = std::max(wantWidth / std::max(size.x, 1.0f), wantHeight / std::max(size.y, 1.0f));
    if (scale <= 0.0f || !std::isfinite(scale)) return natural;
    // The next quarter-octave step at or above the wanted scale; step 0 stays the natural raster.
    int step = static_cast<int>(std::ceil(std::log2(scale) * 4.0f - 1e-3f));
    // A scale of 3 gives 6.34 and so step 7, about 3.36 times the natural size. The limits keep
    // scales within 1/16 to 16.
    step = std::clamp(step, -16, 16);
    if (step == 0) return natural;
    return Load(path, step);
}

}  // namespace paso
