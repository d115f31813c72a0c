#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/physics/LayerMask.h"

namespace paso {

// The 32 named physics layers (an object's layer number indexes them) and which pairs of layers
// collide. Layer 0 is "Default"; the others are unnamed until the game names them.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    // False for an index outside 0..31 or an empty name.
    bool SetLayerName(int layer, std::string name);
    const std::string& LayerToName(int layer) const;
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // The mask of the named layers; unknown names add nothing.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

    // Contacts between the two layers are ignored (or restored); symmetric.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool Collide(int a, int b) const {
        return a >= 0 && a < kCount && b >= 0 && b < kCount &&
               (matrix_[static_cast<std::size_t>(a)] >> b & 1u);
    }

private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_;
};

}  // namespace paso
