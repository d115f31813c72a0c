#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace paso {

// Parses JSON text for the platform's JSON classes; only their .cpp files include this header.
class JsonParser {
public:
    // Deeper documents are refused: dumping and destroying them recurses once per level.
    static constexpr int kMaxDepth = 256;

    // Fills `out` and returns true, or leaves `out` alone and describes the fault in `error`.
    // Invalid UTF-8 inside strings is a fault.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
};

}  // namespace paso
