/*
 * Keeps the layer names and one 32-bit row per layer saying which layers it collides with. All
 * bits start set, so everything collides until a pair is ignored.
 */
#include "platform/physics/PhysicsLayers.h"

namespace paso {

namespace {

bool Valid(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }

}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    matrix_.fill(0xFFFFFFFFu);
}

bool PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!Valid(layer) || name.empty()) return false;
    names_[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    static const std::string kNone;
    return Valid(layer) ? names_[static_cast<std::size_t>(layer)] : kNone;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    // With a duplicated name the lowest layer wins.
    for (int i = 0; i < kCount; ++i) {
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = LayerMask::Nothing();
    for (std::string_view name : names) mask = mask | LayerMask::Of(NameToLayer(name));
    return mask;
}

// Both rows are written because Collide reads just one: ignoring 2 and 5 clears bit 5 of row 2 and
// bit 2 of row 5.
void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) return;
    auto set = [ignore](std::uint32_t& row, int bit) {
        if (ignore) {
            row &= ~(1u << bit);
        } else {
            row |= 1u << bit;
        }
    };
    set(matrix_[static_cast<std::size_t>(a)], b);
    set(matrix_[static_cast<std::size_t>(b)], a);
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    // A layer out of range gives false here, although Collide gives false for it too.
    return Valid(a) && Valid(b) && !Collide(a, b);
}

}  // namespace paso
