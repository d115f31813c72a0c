#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

// SDL_ttf's own declaration of its font type, so this header needs no SDL header.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace paso {

// Open fonts keyed by file, pixel size and weight. Bold uses the family's bold file when there is
// one beside the regular file (DejaVuSans-Bold.ttf), else a synthesised bold. Internal to the renderer.
class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when the font cannot be opened (logged once per file).
    TTF_Font* Get(const std::string& path, int pixelSize, bool bold);

private:
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
    std::set<std::string> failed_;
};

}  // namespace paso
