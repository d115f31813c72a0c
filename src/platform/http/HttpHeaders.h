#pragma once

#include <map>
#include <string>
#include <string_view>

namespace paso {

// Orders header names without regard to letter case, so a lookup of "auth" finds "Auth" (header
// names are case-insensitive, and some servers and proxies change their case).
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Reply headers by name. When a header is repeated, the first value is kept.
using HttpHeaders = std::map<std::string, std::string, HeaderNameLess>;

}  // namespace paso
