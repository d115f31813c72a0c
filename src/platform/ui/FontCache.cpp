/*
 * Opens each font on first request and returns the same pointer for later ones. The cache owns the
 * fonts: callers must not close them, and the pointers die with the cache.
 */
#include "platform/ui/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"

namespace paso {

namespace {

// Roboto-Regular.ttf and Roboto.ttf both give Roboto-Bold.ttf. A name already containing "Bold"
// comes back unchanged, which tells Get to add no synthetic bold.
std::filesystem::path BoldSibling(const std::filesystem::path& file) {
    std::string stem = file.stem().string();
    if (stem.find("Bold") != std::string::npos) return file;
    const std::string regular = "-Regular";
    if (stem.size() > regular.size() && stem.ends_with(regular)) stem.resize(stem.size() - regular.size());
    return file.parent_path() / (stem + "-Bold" + file.extension().string());
}

}  // namespace

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* FontCache::Get(const std::string& path, int pixelSize, bool bold) {
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const auto key = std::make_tuple(path, pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (failed_.count(path)) return nullptr;

    const std::filesystem::path regular = Files::AssetsFolder() / path;
    TTF_Font* font = nullptr;
    if (bold) {
        const std::filesystem::path boldFile = BoldSibling(regular);
        std::error_code ec;
        if (boldFile != regular && std::filesystem::exists(boldFile, ec)) {
            font = TTF_OpenFont(boldFile.c_str(), pixelSize);
        } else if ((font = TTF_OpenFont(regular.c_str(), pixelSize)) && boldFile != regular) {
            // The style changes the font object itself, so bold needs its own entry in the key.
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    } else {
        font = TTF_OpenFont(regular.c_str(), pixelSize);
    }
    if (!font) {
        Log::Error("cannot open font " + path + ": " + TTF_GetError());
        // Keyed by path alone: after a failure no new size or weight is tried, but fonts already
        // open are still returned.
        failed_.insert(path);
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

}  // namespace paso
